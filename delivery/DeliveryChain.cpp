/*
 * Draws the delivery slip: each placement reads a field or group of fields from the session's
 * controls and draws it on the session's render target at the delivery layout's positions, gated
 * by a nonzero layout switch or the field's enabled state. PreviewDeliverySlip validates first,
 * takes a fresh paper image unless a printer page is being drawn, runs every placement in a fixed
 * order, adds the reissue mark and then refreshes the host's views. RegisterDeliveryChainHandlers
 * binds the page's buttons to these functions on one session.
 */
#include "delivery/DeliveryChain.h"

#include "base/TextHelpers.h"
#include "delivery/DeliveryPostcodes.h"
#include "delivery/TimeSlotChoice.h"
#include "render/Primitives.h"
#include "session/PaperImage.h"
#include "session/ReissueMark.h"
#include "session/PaperNotLoaded.h"
#include "session/Session.h"

#include <algorithm>

namespace {

const QChar kCheckMark(0x2713);
// Control names paired with the captions that RequireNumberFieldText is given for its message.
const QString kCashOnDelivery = QStringLiteral("Edit34");
const QString kCashOnDeliveryCaption = QStringLiteral("代引金額");
const QString kQuantity = QStringLiteral("Edit36");
const QString kQuantityCaption = QStringLiteral("数量");

// A boxed code (postcode, telephone): the field keeps its half-width form, the boxes get it
// without hyphen-minus.
void PlaceCode(Session& s, const char* field, std::initializer_list<double> boxes, double y, double h) {
    const QString name = QString::fromLatin1(field);
    // A disabled field is neither rewritten nor drawn.
    if (!s.controls.Enabled(name)) return;
    // The half-width form is written back into the control, so the field itself changes, not just
    // the drawing.
    s.controls.SetText(name, ToHalfWidth(s.controls.Text(name)));
    // Hyphens go only after the write-back, so the field keeps them: "100-0001" stays in the field
    // and "1000001" fills the seven postcode boxes.
    const QString code = s.controls.Text(name).remove(u'-');
    if (code.isEmpty()) return;
    PlaceInBoxes(s.render, code, boxes, y, h);
}

void PlaceLine(Session& s, const char* field, double x, double y, double h) {
    const QString name = QString::fromLatin1(field);
    if (s.controls.Enabled(name)) DrawTextLeftMiddleAt(s.render, s.controls.Text(name), x, y, h);
}

// A date part right-aligned on x, its cell centred on y.
void PlaceDatePart(Session& s, const char* field, double x, double y, double h) {
    // y is the top of the cell, so y + h / 2 is its middle; date parts are drawn without checking
    // whether their fields are enabled.
    DrawTextRightAt(s.render, s.controls.Text(QString::fromLatin1(field)), x, y + h / 2, h);
}

}  // namespace

void PlaceInBoxes(RenderContext& context, const QString& text, std::initializer_list<double> boxes, double y,
                  double h) {
    // Whichever runs out first sets the count: an 11-digit number "09012345678" fills the first 11
    // of 13 telephone boxes, leaving the last two empty.
    const qsizetype count = std::min(text.size(), qsizetype(boxes.size()));
    const double* box = boxes.begin();
    for (qsizetype i = 0; i < count; ++i) DrawCharCentredAt(context, text[i], box[i], y, h);
}

void PlaceRecipientPostcode(Session& s) {
    const DeliveryElement& e = s.delivery;
    PlaceCode(s, "Edit19",
              {e.TO_POSTCODE_X1, e.TO_POSTCODE_X2, e.TO_POSTCODE_X3, e.TO_POSTCODE_X4, e.TO_POSTCODE_X5,
               e.TO_POSTCODE_X6, e.TO_POSTCODE_X7},
              e.TO_POSTCODE_Y, e.TO_POSTCODE_H);
}

void PlaceRecipientTelephone(Session& s) {
    const DeliveryElement& e = s.delivery;
    PlaceCode(s, "Edit20",
              {e.TO_TEL_X1, e.TO_TEL_X2, e.TO_TEL_X3, e.TO_TEL_X4, e.TO_TEL_X5, e.TO_TEL_X6, e.TO_TEL_X7, e.TO_TEL_X8,
               e.TO_TEL_X9, e.TO_TEL_X10, e.TO_TEL_X11, e.TO_TEL_X12, e.TO_TEL_X13},
              e.TO_TEL_Y, e.TO_TEL_H);
}

void PlaceRecipientAddress1(Session& s) {
    const DeliveryElement& e = s.delivery;
    PlaceLine(s, "Edit21", e.TO_ADDRESS1_X, e.TO_ADDRESS1_Y, e.TO_ADDRESS1_H);
}

void PlaceRecipientAddress2(Session& s) {
    const DeliveryElement& e = s.delivery;
    PlaceLine(s, "Edit22", e.TO_ADDRESS2_X, e.TO_ADDRESS2_Y, e.TO_ADDRESS2_H);
}

void PlaceRecipientAddress3(Session& s) {
    const DeliveryElement& e = s.delivery;
    PlaceLine(s, "Edit23", e.TO_ADDRESS3_X, e.TO_ADDRESS3_Y, e.TO_ADDRESS3_H);
}

void PlaceRecipientName(Session& s) {
    const DeliveryElement& e = s.delivery;
    PlaceLine(s, "Edit24", e.TO_NAME_X, e.TO_NAME_Y, e.TO_NAME_H);
}

void PlaceContents(Session& s) {
    const DeliveryElement& e = s.delivery;
    PlaceLine(s, "Edit25", e.CONTENT1_X, e.CONTENT1_Y, e.CONTENT1_H);
    PlaceLine(s, "Edit26", e.CONTENT2_X, e.CONTENT2_Y, e.CONTENT2_H);
    PlaceLine(s, "Edit27", e.CONTENT3_X, e.CONTENT3_Y, e.CONTENT3_H);
    PlaceLine(s, "Edit28", e.CONTENT4_X, e.CONTENT4_Y, e.CONTENT4_H);
}

void PlaceShippingDate(Session& s) {
    const DeliveryElement& e = s.delivery;
    const double h = e.RECEPTION_DATE_H;
    PlaceDatePart(s, "Edit29", e.RECEPTION_DATE_YEAR_X, e.RECEPTION_DATE_YEAR_Y, h);
    PlaceDatePart(s, "Edit30", e.RECEPTION_DATE_MONTH_X, e.RECEPTION_DATE_MONTH_Y, h);
    PlaceDatePart(s, "Edit31", e.RECEPTION_DATE_DAY_X, e.RECEPTION_DATE_DAY_Y, h);
}

void PlaceDesiredDate(Session& s) {
    const DeliveryElement& e = s.delivery;
    const double h = e.DELIVERY_DATE_H;
    PlaceDatePart(s, "Edit32", e.DELIVERY_DATE_MONTH_X, e.DELIVERY_DATE_MONTH_Y, h);
    PlaceDatePart(s, "Edit33", e.DELIVERY_DATE_DAY_X, e.DELIVERY_DATE_DAY_Y, h);
}

void PlaceTimeSlotMark(Session& s) {
    const DeliveryElement& e = s.delivery;
    // While "no slot" is checked the chosen slot is ignored, even when the layout has no "no slot"
    // box (CHECKBOX1 zero) and nothing is drawn.
    if (s.controls.Checked(kNoTimeSlotBox)) {
        if (e.CHECKBOX1 != 0) DrawCharCentredAt(s.render, kCheckMark, e.CHECKBOX1_X, e.CHECKBOX1_Y, e.CHECKBOX1_H);
        return;
    }
    // A slot the form has no box for is written by hand, as every slot was before forms had boxes.
    const std::optional<TimeSlot> slot = ChosenTimeSlot(s.controls);
    // x and y are member pointers into the layout; a zero TIMESLOT_H falls back to the height of
    // the "no slot" box.
    if (slot && HasTimeSlotMark(e, *slot))
        DrawCharCentredAt(s.render, kCheckMark, e.*slot->x, e.*slot->y, e.TIMESLOT_H != 0 ? e.TIMESLOT_H : e.CHECKBOX1_H);
}

void PlaceCashOnDelivery(Session& s) {
    const DeliveryElement& e = s.delivery;
    // With no amount boxes in the layout the field is not validated here either.
    if (e.TO_POD == 0) return;
    RequireNumberFieldText(kCashOnDeliveryCaption, s.controls.Text(kCashOnDelivery));
    QString amount = s.controls.Text(kCashOnDelivery).remove(u',');
    if (amount.isEmpty()) return;
    // A nonzero seventh box position is what selects seven boxes.
    const int boxes = e.TO_POD_X7 != 0 ? 7 : 6;
    // For example "1234567" with six boxes is reported and drawn as "------" instead of being cut
    // short.
    if (amount.size() > boxes) {
        ShowInputError(s.dialogs, QStringLiteral("代引金額が入力欄の桁数を超えています"));
        amount = QString(boxes, u'-');
    }
    // Padding on the left puts the last digit in the last box: "3,500" becomes "3500", then "
    // 3500" across six boxes.
    amount = amount.rightJustified(boxes, u' ');
    if (boxes == 7)
        PlaceInBoxes(s.render, amount,
                     {e.TO_POD_X1, e.TO_POD_X2, e.TO_POD_X3, e.TO_POD_X4, e.TO_POD_X5, e.TO_POD_X6, e.TO_POD_X7},
                     e.TO_POD_Y, e.TO_POD_H);
    else
        PlaceInBoxes(s.render, amount, {e.TO_POD_X1, e.TO_POD_X2, e.TO_POD_X3, e.TO_POD_X4, e.TO_POD_X5, e.TO_POD_X6},
                     e.TO_POD_Y, e.TO_POD_H);
}

void PlaceQuantity(Session& s) {
    const DeliveryElement& e = s.delivery;
    if (e.QUANTITY == 0) return;
    const QString typed = s.controls.Text(kQuantity);
    RequireNumberFieldText(kQuantityCaption, typed);
    // Full-width or half-width digits both parse: "１２" becomes 12 and is drawn as " 12"; an empty
    // field gives 0, drawn as "  0".
    const int quantity = ParseWholeNumber(DigitsOnly(ToHalfWidth(typed))).value_or(0);
    PlaceInBoxes(s.render, QString::asprintf("%3d", quantity), {e.QUANTITY_X1, e.QUANTITY_X2, e.QUANTITY_X3},
                 e.QUANTITY_Y, e.QUANTITY_H);
}

void PlaceShipperPostcode(Session& s) {
    const DeliveryElement& e = s.delivery;
    PlaceCode(s, "Edit37",
              {e.FROM_POSTCODE_X1, e.FROM_POSTCODE_X2, e.FROM_POSTCODE_X3, e.FROM_POSTCODE_X4, e.FROM_POSTCODE_X5,
               e.FROM_POSTCODE_X6, e.FROM_POSTCODE_X7},
              e.FROM_POSTCODE_Y, e.FROM_POSTCODE_H);
}

void PlaceShipperTelephone(Session& s) {
    const DeliveryElement& e = s.delivery;
    PlaceCode(s, "Edit38",
              {e.FROM_TEL_X1, e.FROM_TEL_X2, e.FROM_TEL_X3, e.FROM_TEL_X4, e.FROM_TEL_X5, e.FROM_TEL_X6,
               e.FROM_TEL_X7, e.FROM_TEL_X8, e.FROM_TEL_X9, e.FROM_TEL_X10, e.FROM_TEL_X11, e.FROM_TEL_X12,
               e.FROM_TEL_X13},
              e.FROM_TEL_Y, e.FROM_TEL_H);
}

void PlaceShipperAddress1(Session& s) {
    const DeliveryElement& e = s.delivery;
    PlaceLine(s, "Edit39", e.FROM_ADDRESS1_X, e.FROM_ADDRESS1_Y, e.FROM_ADDRESS1_H);
}

void PlaceShipperAddress2(Session& s) {
    const DeliveryElement& e = s.delivery;
    PlaceLine(s, "Edit40", e.FROM_ADDRESS2_X, e.FROM_ADDRESS2_Y, e.FROM_ADDRESS2_H);
}

void PlaceShipperName(Session& s) {
    const DeliveryElement& e = s.delivery;
    PlaceLine(s, "Edit41", e.FROM_NAME_X, e.FROM_NAME_Y, e.FROM_NAME_H);
}

void CheckDeliveryCanBeDrawn(const Session& s) {
    RequirePaperLoaded(s);
    // These are the same number checks the placements make, run before drawing so that a refused
    // slip leaves no partial drawing.
    if (s.delivery.TO_POD != 0) RequireNumberFieldText(kCashOnDeliveryCaption, s.controls.Text(kCashOnDelivery));
    if (s.delivery.QUANTITY != 0) RequireNumberFieldText(kQuantityCaption, s.controls.Text(kQuantity));
}

void PreviewDeliverySlip(Session& s) {
    CheckDeliveryCanBeDrawn(s);
    // On a printer page the paper image is not loaded, so only the placed items reach the page.
    if (s.render.PrintingFlag != kPrinterPage) LoadPaperImage(s);
    PlaceRecipientPostcode(s);
    PlaceRecipientTelephone(s);
    PlaceRecipientAddress1(s);
    PlaceRecipientAddress2(s);
    PlaceRecipientAddress3(s);
    PlaceRecipientName(s);
    PlaceContents(s);
    PlaceShippingDate(s);
    PlaceDesiredDate(s);
    PlaceTimeSlotMark(s);
    PlaceCashOnDelivery(s);
    PlaceQuantity(s);
    PlaceShipperPostcode(s);
    PlaceShipperTelephone(s);
    PlaceShipperAddress1(s);
    PlaceShipperAddress2(s);
    PlaceShipperName(s);
    // The reissue mark is drawn after all fields, at the layout's REISSUE position.
    PlaceReissueMark(s, s.delivery.REISSUE_X, s.delivery.REISSUE_Y, false);
    // The views are refreshed only once, after every placement; the single placements bound to
    // buttons do not refresh them.
    s.host.RefreshReducedPreview();
    s.host.RefreshImageWindow();
    s.SetStatus(QStringLiteral("配送伝票の印字イメージを表示しました"));
}

void RegisterDeliveryChainHandlers(Session& s) {
    // The handlers keep a reference to the session, so it must outlive the controls that hold
    // them.
    const auto onClick = [&s](const char* button, void (*action)(Session&)) {
        s.controls.OnClicked(QString::fromLatin1(button), [&s, action] { action(s); });
    };
    // Each "配置" button runs its placement alone, on whatever image the render target holds, with
    // no check, no paper reload and no refresh.
    onClick("Button29", PreviewDeliveryPage);
    onClick("Button31", PlaceRecipientPostcode);
    onClick("Button32", PlaceRecipientTelephone);
    onClick("Button33", PlaceRecipientAddress1);
    onClick("Button34", PlaceRecipientAddress2);
    onClick("Button35", PlaceRecipientAddress3);
    onClick("Button36", PlaceRecipientName);
    onClick("Button38", PlaceContents);
    onClick("Button62", PlaceShippingDate);
    onClick("Button63", PlaceDesiredDate);
    onClick("Button42", PlaceTimeSlotMark);
    onClick("Button43", PlaceCashOnDelivery);
    onClick("Button59", PlaceQuantity);
    onClick("Button64", PlaceShipperPostcode);
    onClick("Button79", PlaceShipperTelephone);
    onClick("Button90", PlaceShipperAddress1);
    onClick("Button91", PlaceShipperAddress2);
    onClick("Button92", PlaceShipperName);
}
