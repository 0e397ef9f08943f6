#pragma once

#include "orders/ListMapping.h"
#include "orders/OrderLists.h"

#include <QDialog>

#include <vector>

class Dialogs;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

// "項目の対応付け…": the list's columns beside the slip's fields. Each field takes up to three
// columns (a postcode, an address or a name split over several); the first rows are shown as the
// slips they make while the columns are picked, and "保存" keeps the mapping under its name in
// `folder`, where the next list with the same header row finds it.
class MappingDialog : public QDialog {
    Q_OBJECT
public:
    struct List {
        QString path;
        QStringList header;
        QString paper;  // the slips' paper and how much its lines hold, for the preview
        SlipWidths widths;
    };
    MappingDialog(const List& list, const std::optional<ListMapping>& kept, const QString& folder, Dialogs& dialogs,
                  QWidget* parent);

    // The mapping as picked now.
    ListMapping Mapping() const;
    // Picks `columns` for `field` (the widget tests' hand).
    void Pick(const QString& field, const QStringList& columns);
    void SetName(const QString& name);
    // "保存": false, with the reason shown, when the mapping is incomplete or cannot be written.
    bool Save();

private:
    void ShowPreview();

    List list_;
    QString folder_;
    Dialogs& dialogs_;
    QLineEdit* name_;
    std::vector<std::vector<QComboBox*>> picks_;  // per field of MappedFields(), its three columns
    QTableWidget* preview_;
    QLabel* problem_;
};
