// Random bytes as a saved receipt and as a saved delivery slip: the readers and the field
// handlers they run (dates, slip number, tax state, shipper block) must neither crash nor read
// out of bounds, whatever the file holds.

#include "base/TextFile.h"
#include "delivery/DeliveryHandlers.h"
#include "documents/CompanyRecords.h"
#include "documents/SavedDocument.h"
#include "receipt/ReceiptHandlers.h"
#include "session/Session.h"
#include "FuzzInput.h"

#include <QGuiApplication>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>

namespace {

class SilentDialogs : public Dialogs {
public:
    MessageAnswer Show(const MessageRequest&) override { return MessageAnswer::Ok; }
    std::optional<QString> OpenFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> SaveFile(const FileDialogRequest&) override { return std::nullopt; }
};

void ReadAsDocuments(const QStringList& lines) {
    Controls controls;
    SilentDialogs dialogs;
    NoWindow host;
    Session s(controls, dialogs, host, QStringLiteral("/nonexistent/"));
    s.now = [] { return QDateTime(QDate(2024, 1, 31), QTime(12, 0)); };
    RegisterReceiptHandlers(s);
    RegisterDeliveryHandlers(s);
    RegisterCompanyRecordHandlers(s);
    s.ReceiptDate = s.now();
    ReadReceiptDocument(s, lines);
    ReadDeliveryDocument(s, lines);
    (void)ReceiptDocumentLines(s);
    (void)DeliveryDocumentLines(s);
}

}  // namespace

// The session's preview surface measures fonts, which needs an application of the GUI kind.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    SilenceQtMessages();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    ReadAsDocuments(SplitLines(DecodeText(bytes)));
    return 0;
}
