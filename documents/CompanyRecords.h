#pragma once

#include <QString>
#include <QStringList>

struct Session;

// The issuer ("発行者") and shipper ("発送元") blocks, kept in record files in SaveText: one field
// per line, code page 932, CR LF.

struct CompanyRecord {
    QString fileName;    // in SaveText
    QString caption;     // names the block in messages
    QStringList fields;  // the controls, in the order of the file's lines
    QString choice;      // a list kept on the line after the fields (see ChoiceLine), or none
};

// CompanyData_R.txt: postcode, address, name, tel, fax, invoice number; then "発行者の種別"
// when it is not "営業".
const CompanyRecord& IssuerRecord();
const CompanyRecord& ShipperRecord();  // CompanyData_D.txt: postcode, address 1, address 2, name, tel

// Writes the block's fields to its file, creating SaveText when missing. The file is replaced
// only by a complete write; a write that fails throws AppError with the system's reason.
void SaveRecord(Session& session, const CompanyRecord& record);
// Fills the block's fields from its file, also while they are disabled; a missing file empties
// them. A file with fewer lines fills what it has, empties the rest and says so; the start-up
// goes on to the next record.
void LoadRecord(Session& session, const CompanyRecord& record);

void LoadIssuer(Session& session);
void LoadShipper(Session& session);

// The "印字する" and "ロック" boxes of both blocks, switching the fields, the save and load
// buttons, the lock and (for the shipper) the paste buttons.
void IssuerPrintToggled(Session& session);
void InvoicePrintToggled(Session& session);
void ShipperPrintToggled(Session& session);

// "発行者 保存" / "発行者 読込" / "発送元 保存" / "発送元 読込" and the five check boxes.
void RegisterCompanyRecordHandlers(Session& session);
