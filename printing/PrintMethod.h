#pragma once

#include <QString>
#include <QStringList>

// How a printer is reached ("印字方式"), kept per printer in the settings file beside its print
// correction: through its driver as every other printer, or in ESC/P from the program itself,
// to its queue unchanged or to a device file for a printer that has no queue.

inline const QString kDriverMethodText = QStringLiteral("プリンタドライバ");
inline const QString kEscpMethodText = QStringLiteral("ESC/P（直接）");
inline const QString kPrinterFontText = QStringLiteral("高速印字（プリンタのフォント）");

struct PrintMethod {
    bool escp = false;
    int dotsPerInchX = 180;  // ESC/P: 180, or 360 across in two passes
    QString device;          // ESC/P: the device file the bytes go to; empty: the printer's queue
    bool printerFont = false;  // ESC/P: text in the printer's own fonts, the rest as dots
    bool operator==(const PrintMethod&) const = default;
};

// The stored method; the driver when the file or keys are missing. AppError when the file cannot
// be read or a stored value is none of the known ones.
PrintMethod ReadPrintMethod(const QString& settingsPath, const QString& printerName);
// Writes the printer's keys, keeping everything else in the file; AppError when it cannot be
// written or the values are not valid (a resolution other than 180 or 360, a device with no path).
void StorePrintMethod(const QString& settingsPath, const QString& printerName, const PrintMethod& method);

// The printers the settings file reaches through a device file, by name, in the file's order.
QStringList DevicePrinterNames(const QString& settingsPath);

// The bytes go to the device file in one write; AppError with a message for the user when the
// file is not there or cannot be written. A missing device is never created as a plain file.
void WriteToDevice(const QString& device, const QByteArray& bytes);
