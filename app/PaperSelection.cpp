#include "app/PaperSelection.h"

#include "base/AppError.h"
#include "base/NumberText.h"
#include "delivery/TimeSlotChoice.h"
#include "documents/CompanyRecords.h"
#include "documents/FontList.h"
#include "printing/PrinterSelection.h"
#include "receipt/ReceiptDate.h"
#include "receipt/TaxHandlers.h"
#include "session/LoadLayout.h"
#include "session/PaperImage.h"
#include "session/Session.h"

#include <algorithm>

namespace {

const QString kPaperSelector = QStringLiteral("ComboBox3");
const QString kPages = QStringLiteral("PageControl1");
constexpr int kReceiptPage = 0;
constexpr int kDeliveryPage = 1;
constexpr int kFreeItemsDelayMs = 500;

// Controls shows a check box's change by running its handler only when the state changes; the
// handler is run again so that it has run with the new state in any case.
void SetCheckedAndRun(Session& s, const char* box, bool checked, void (*handler)(Session&)) {
    const QString name = QString::fromLatin1(box);
    const bool changed = s.controls.Checked(name) != checked;
    s.controls.SetChecked(name, checked);
    if (!changed) handler(s);
}

QString RateText(double rate, const char* whenZero) {
    return rate == 0 ? QString::fromLatin1(whenZero) : FormatNumber(rate);
}

// Shows or hides a group of controls; its "配置" button is the developer's and follows only in
// developer mode (outside it, it stays hidden).
void ShowGroup(Session& s, std::initializer_list<const char*> names, const char* placeButton, bool shown) {
    for (const char* name : names) s.controls.SetVisible(QString::fromLatin1(name), shown);
    if (placeButton && s.DeveloperMode) s.controls.SetVisible(QString::fromLatin1(placeButton), shown);
}

void ReloadLayoutAndScan(Session& s) {
    try {
        LoadLayoutDefinition(s);
    } catch (const AppError&) {
        // The paper is not loaded; its page shows its own scan all the same, never the previous
        // paper's. The layout's failure is the one to show: a failing scan is only noted.
        try {
            LoadPaperImage(s);
        } catch (const AppError&) {
        }
        s.host.RefreshReducedPreview();
        throw;
    }
    LoadPaperImage(s);
    s.host.RefreshReducedPreview();
    SelectPrinter(s);
}

// The image window does not exist yet during the start-up; its refresh then does nothing.
void SelectReceiptPaper(Session& s, int index) {
    s.controls.SetCurrentIndex(kPages, kReceiptPage);
    s.receipt = ReceiptElement{};
    ReloadLayoutAndScan(s);
    UseFontOfKind(s, s.ReceiptFontName);
    ShowReceiptDate(s);  // the "元号" handler
    s.LastReceiptPaper = index;
    s.host.RefreshImageWindow();
}

void SelectDeliveryPaper(Session& s, int index) {
    s.controls.SetCurrentIndex(kPages, kDeliveryPage);
    s.delivery = DeliveryElement{};
    ReloadLayoutAndScan(s);
    UseFontOfKind(s, s.DeliveryFontName);
    s.LastDeliveryPaper = index;
    s.host.RefreshImageWindow();
}

void PageSwitched(Session& s) {
    const int page = s.controls.CurrentIndex(kPages);
    if (page != kReceiptPage && page != kDeliveryPage) return;
    s.controls.SetCurrentIndex(kPaperSelector, page == kReceiptPage ? s.LastReceiptPaper : s.LastDeliveryPaper);
    SelectPaper(s);
}

}  // namespace

void ApplyLayoutSwitches(Session& s) {
    const ReceiptElement& r = s.receipt;
    const DeliveryElement& d = s.delivery;
    SetCheckedAndRun(s, "CheckBox7", r.VENDOR != 0, IssuerPrintToggled);
    SetCheckedAndRun(s, "CheckBox10", r.INVOICENO != 0, InvoicePrintToggled);
    ReducedRateToggled(s);
    s.controls.SetText(QStringLiteral("Edit17"), RateText(r.GTAXRATE_V, "10"));
    s.controls.SetText(QStringLiteral("Edit44"), RateText(r.RTAXRATE_V, "8"));
    ShowGroup(s, {"Label39", "Edit34", "Button89"}, "Button43", d.TO_POD == 1);
    ShowGroup(s, {"Label38", "Label41", "CheckBox4"}, nullptr, d.CHECKBOX1 == 1);
    if (s.DeveloperMode) s.controls.SetVisible(QStringLiteral("Button42"), false);
    // The slot list only where the form has boxes for slots: elsewhere every slot is written by hand.
    const std::vector<TimeSlot>& all = TimeSlots();
    s.controls.SetVisible(kTimeSlotList, std::any_of(all.begin(), all.end(), [&d](const TimeSlot& slot) {
                              return HasTimeSlotMark(d, slot);
                          }));
    ShowGroup(s, {"Label46", "Edit36"}, "Button59", d.QUANTITY == 1);
    SetCheckedAndRun(s, "CheckBox5", d.SHIPPER != 0, ShipperPrintToggled);
}

void SelectPaper(Session& s) {
    const int index = s.SelectedPaper();
    if (index < 0 || index >= s.papers.size()) return;
    const PaperEntry& paper = s.papers[index];
    s.CurrentPaperKind = paper.kind;
    try {
        if (paper.kind == PaperKind::Receipt) SelectReceiptPaper(s, index);
        if (paper.kind == PaperKind::Delivery) SelectDeliveryPaper(s, index);
    } catch (const AppError&) {
        // A paper that did not load still has the switches of what its layout gave, so that the
        // page's controls agree with each other (a lock keeps its record buttons disabled).
        ApplyLayoutSwitches(s);
        throw;
    }
    ApplyLayoutSwitches(s);
    if (paper.kind == PaperKind::Receipt) s.host.StartOneShotTimer(kFreeItemsDelayMs);
}

void RegisterPaperSelectionHandlers(Session& s) {
    s.controls.OnActivated(kPaperSelector, [&s] { SelectPaper(s); });
    s.controls.OnActivated(kPages, [&s] { PageSwitched(s); });
}
