/*
 * Draws each item of the receipt page from the form controls' text at the positions in s.receipt,
 * all onto the shared s.render target. PreviewReceipt runs the check, reloads the paper image,
 * places each enabled item, runs the tax steps before the amount, places the fixed texts, lines
 * and reissue mark, then refreshes. The handlers connect each developer button to one placement,
 * so any step can also run alone. State shared across calls lives in the controls, such as the
 * right-align checkbox that PlaceAddressee sets.
 */
#include "receipt/ReceiptChain.h"

#include "base/TextHelpers.h"
#include "receipt/AmountText.h"
#include "receipt/ReceiptDate.h"
#include "receipt/ReceiptNotes.h"
#include "receipt/SizeFields.h"
#include "receipt/TaxHandlers.h"
#include "render/Primitives.h"
#include "render/Units.h"
#include "session/PaperImage.h"
#include "session/ReissueMark.h"
#include "session/PaperNotLoaded.h"
#include "session/Session.h"

#include <algorithm>

namespace {

// Both previews are redrawn from the current render state.
void RefreshPreviews(Session& s) {
    s.host.RefreshReducedPreview();
    s.host.RefreshImageWindow();
}

// Focus moves only when the field is shown.
void ToggleField(Session& s, const QString& field) {
    const bool show = !s.controls.Visible(field);
    s.controls.SetVisible(field, show);
    if (show) s.controls.SetFocus(field);
}

}  // namespace

void PlaceAddressee(Session& s) {
    const ReceiptElement& e = s.receipt;
    const QString text = s.controls.Text("Edit2");
    const double size = SizeFieldValue(s, QStringLiteral("Edit14"));
    const QString alignRight = QStringLiteral("CheckBox2");
    // A long addressee switches to right alignment for good; a shorter one does not switch back.
    if (!s.controls.Checked(alignRight) && e.ATENA_X2 < TextRightEdgeMm(s.render, text, e.ATENA_X1, size))
        s.controls.SetChecked(alignRight, true);
    const bool right = s.controls.Checked(alignRight);
    // Right-aligned text is anchored at ATENA_Y, while left-aligned text starts a full size above
    // it.
    if (right)
        DrawTextRightAt(s.render, text, e.ATENA_X2, e.ATENA_Y, size);
    else
        DrawTextAt(s.render, text, e.ATENA_X1, e.ATENA_Y - size, size);

    if (!s.controls.Visible("Edit16")) return;
    // The title is one size smaller and sits above the addressee. With size 8 it is 7 high and
    // starts at ATENA_Y - 15.
    const double titleSize = size - 1;
    // The title follows the right-aligned addressee by its width on the preview, on paper too.
    const double titleX =
        right ? e.ATENA_X2 - PreviewDotsToMm(PreviewTextWidth(s.render, text, MmToPreviewDots(size))) : e.ATENA_X1;
    DrawTextAt(s.render, s.controls.Text("Edit16"), titleX, e.ATENA_Y - size - titleSize, titleSize);
}

void PlaceProviso(Session& s) {
    const ReceiptElement& e = s.receipt;
    const double size = SizeFieldValue(s, QStringLiteral("Edit15"));
    // The proviso and its extra line straddle TADASI_Y, half a size above and half below.
    DrawTextAt(s.render, s.controls.Text("Edit3"), e.TADASI_X, e.TADASI_Y - size / 2, size);
    if (s.controls.Visible("Edit18")) DrawTextAt(s.render, s.controls.Text("Edit18"), e.TADASI_X, e.TADASI_Y + size / 2, size);
}

void PlaceDate(Session& s) {
    const ReceiptElement& e = s.receipt;
    const double h = e.DATE_H;
    // Each part is right-aligned at its own x and shifted down half the date height.
    DrawTextRightAt(s.render, s.controls.Text("Edit4"), e.DATE_YEAR_X, e.DATE_YEAR_Y + h / 2, h);
    DrawTextRightAt(s.render, s.controls.Text("Edit5"), e.DATE_MONTH_X, e.DATE_MONTH_Y + h / 2, h);
    DrawTextRightAt(s.render, s.controls.Text("Edit6"), e.DATE_DATE_X, e.DATE_DATE_Y + h / 2, h);
}

void PlaceSlipNumber(Session& s) {
    const ReceiptElement& e = s.receipt;
    DrawTextAt(s.render, s.controls.Text("Edit7"), e.FORMNO_X, e.FORMNO_Y - e.FORMNO_H, e.FORMNO_H);
}

void PlaceIssuer(Session& s) {
    const ReceiptElement& e = s.receipt;
    DrawTextAt(s.render, s.controls.Text("Edit9"), e.NAME_X, e.NAME_Y, e.NAME_H);
    DrawTextAt(s.render, QStringLiteral("〒") + s.controls.Text("Edit35"), e.POSTCODE_X, e.POSTCODE_Y, e.POSTCODE_H);
    DrawTextAt(s.render, s.controls.Text("Edit8"), e.ADDRESS_X, e.ADDRESS_Y, e.ADDRESS_H);
    DrawTextAt(s.render, s.controls.Text("Edit10"), e.TEL_X, e.TEL_Y, e.TEL_H);
    DrawTextAt(s.render, s.controls.Text("Edit11"), e.FAX_X, e.FAX_Y, e.FAX_H);
}

void PlaceInvoiceNumber(Session& s) {
    const ReceiptElement& e = s.receipt;
    QString text;
    // INVOICENO 1 draws the number alone and 2 adds the prefix; any other value draws empty text.
    if (e.INVOICENO == 1)
        text = s.controls.Text("Edit43");
    else if (e.INVOICENO == 2)
        text = QStringLiteral("登録番号：") + s.controls.Text("Edit43");
    DrawTextAt(s.render, text, e.INVOICENO_X, e.INVOICENO_Y + e.INVOICENO_H / 2, e.INVOICENO_H);
}

void PlaceAmount(Session& s) {
    const ReceiptElement& e = s.receipt;
    // ReadAmountDigits throws before SetText, so bad input leaves the field unchanged. "55000"
    // with MONEY_YEN set becomes "\55,000-" in the field and "¥55,000-" on the page.
    const QString amount = FormatReceiptAmount(ReadAmountDigits(s.controls.Text("Edit1")), e.MONEY_YEN != 0);
    s.controls.SetText(QStringLiteral("Edit1"), amount);
    DrawTextAt(s.render, AmountAsDrawn(amount), e.MONEY_X, e.MONEY_Y - e.MONEY_H / 2, e.MONEY_H);
}

void PlaceFreeText(Session& s, int i) {
    const ReceiptElement& e = s.receipt;
    // The count is clamped to the shortest of the counter and the four vectors.
    const qsizetype count = std::min({qsizetype(s.counters.LayoutTextCount), e.TEXT_STR.size(), e.TEXT_X.size(),
                                      e.TEXT_Y.size(), e.TEXT_H.size()});
    if (i < 0 || i >= count) return;
    DrawTextAt(s.render, e.TEXT_STR[i], e.TEXT_X[i], e.TEXT_Y[i] - e.TEXT_H[i] / 2, e.TEXT_H[i]);
}

void PlaceFreeLine(Session& s, int i) {
    const ReceiptElement& e = s.receipt;
    const qsizetype count = std::min({qsizetype(s.counters.LayoutLineCount), e.LINE_PEN.size(), e.LINE_STYLE.size(),
                                      e.LINE_X1.size(), e.LINE_Y1.size(), e.LINE_X2.size(), e.LINE_Y2.size()});
    // An index at or past the clamped count draws nothing.
    if (i < 0 || i >= count) return;
    DrawLine(s.render, e.LINE_PEN[i], e.LINE_STYLE[i], e.LINE_X1[i], e.LINE_Y1[i], e.LINE_X2[i], e.LINE_Y2[i]);
}

void PlaceFreeTexts(Session& s) {
    // Looping up to the counter is enough, since PlaceFreeText clamps each index.
    for (int i = 0; i < s.counters.LayoutTextCount; ++i) PlaceFreeText(s, i);
}

void PlaceFreeLines(Session& s) {
    for (int i = 0; i < s.counters.LayoutLineCount; ++i) PlaceFreeLine(s, i);
    // Only the line pass refreshes, so a chain that places texts then lines refreshes once for
    // both.
    RefreshPreviews(s);
}

void CheckReceiptCanBeDrawn(const Session& s) {
    RequirePaperLoaded(s);
    // A disabled amount field is not checked, matching PreviewReceipt, which then does not place
    // it.
    if (s.controls.Enabled("Edit1")) RequireNumberFieldText(kAmountCaption, s.controls.Text("Edit1"));
}

void PreviewReceipt(Session& s) {
    CheckReceiptCanBeDrawn(s);
    // The paper image is reloaded for the preview only; a printer page gets just the placed items.
    if (s.render.PrintingFlag != kPrinterPage) LoadPaperImage(s);
    if (s.controls.Enabled("Edit2")) PlaceAddressee(s);
    if (s.controls.Enabled("Edit3")) PlaceProviso(s);
    if (s.controls.Enabled("Edit4")) PlaceDate(s);
    if (s.controls.Enabled("Edit7")) PlaceSlipNumber(s);
    if (s.controls.Enabled("Edit8")) PlaceIssuer(s);
    if (s.controls.Enabled("Edit43")) PlaceInvoiceNumber(s);
    // The tax steps run whatever the fields' state and come before the amount is formatted.
    SplitStandardTax(s);
    AddTaxAtBothRates(s);
    if (s.controls.Enabled("Edit1")) PlaceAmount(s);
    if (s.receipt.TEXT > 0) PlaceFreeTexts(s);
    if (s.receipt.LINE > 0) PlaceFreeLines(s);
    // The reissue mark is drawn after all the other items.
    PlaceReissueMark(s, s.receipt.REISSUE_X, s.receipt.REISSUE_Y, true);
    RefreshPreviews(s);
    ShowReceiptNotes(s);
    s.SetStatus(QStringLiteral("領収書の印字イメージを表示しました"));
}

void ClearReceiptInputs(Session& s) {
    Controls& c = s.controls;
    for (const char* field : {"Edit16", "Edit2", "Edit3", "Edit18", "Edit7"}) c.SetText(QString::fromLatin1(field), {});
    c.SetChecked(QStringLiteral("CheckBox1"), false);
    c.SetChecked(QStringLiteral("CheckBox2"), false);
    // The date fields are refilled from ReceiptDate rather than emptied.
    ShowReceiptDate(s);
    c.SetChecked(QStringLiteral("CheckBox11"), false);
    c.SetCurrentIndex(QStringLiteral("ComboBox5"), 0);  // "支払方法" back to "現金"
    for (const char* field : {"Edit12", "Edit13", "Edit45", "Edit46", "Edit1"}) c.SetText(QString::fromLatin1(field), {});
    // The preview runs against the emptied fields, so the amount is checked in its empty form.
    PreviewReceipt(s);
    s.SetStatus(QStringLiteral("領収書の全入力欄をクリアしました"));
}

void RegisterReceiptChainHandlers(Session& s) {
    Controls& c = s.controls;
    // Binds a control's click to one action on this session; the action is a plain function
    // pointer.
    const auto onClick = [&s, &c](const char* button, void (*action)(Session&)) {
        c.OnClicked(QString::fromLatin1(button), [&s, action] { action(s); });
    };
    onClick("Button8", PreviewReceipt);
    onClick("Button5", ClearReceiptInputs);
    onClick("Button15", PlaceAddressee);
    onClick("Button17", PlaceProviso);
    onClick("Button19", PlaceDate);
    onClick("Button20", PlaceSlipNumber);
    onClick("Button24", PlaceIssuer);
    onClick("Button27", PlaceInvoiceNumber);
    onClick("Button28", PlaceAmount);
    onClick("Button13", PlaceFreeTexts);
    onClick("Button14", PlaceFreeLines);
    // Half a second after a receipt paper is selected, its fixed texts and lines appear.
    onClick("Timer1", [](Session& session) {
        PlaceFreeTexts(session);
        PlaceFreeLines(session);
    });
    c.OnClicked(QStringLiteral("Label1"), [&s] { ToggleField(s, QStringLiteral("Edit16")); });
    // Label2 and Label3 both toggle the same extra proviso line.
    c.OnClicked(QStringLiteral("Label2"), [&s] { ToggleField(s, QStringLiteral("Edit18")); });
    c.OnClicked(QStringLiteral("Label3"), [&s] { ToggleField(s, QStringLiteral("Edit18")); });
}
