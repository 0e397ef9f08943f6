#pragma once

struct Session;

// The receipt's placements, each drawing one item of the receipt page at the position the
// receipt layout gives, on the current render target. Each can run alone (the developer's
// "配置" buttons); PreviewReceipt runs them in order, each only while its input is enabled.

void PlaceAddressee(Session& session);      // "宛名" and the title "肩書" above it
void PlaceProviso(Session& session);        // "但し" and the extra line "追加欄" below it
void PlaceDate(Session& session);           // year, month, day as the fields show them
void PlaceSlipNumber(Session& session);     // "伝票番号"
void PlaceIssuer(Session& session);         // name, postcode, address, telephone, fax
void PlaceInvoiceNumber(Session& session);  // "インボイス登録番号"
// Rewrites the amount field as "#,##0-" (with the yen mark when the layout asks) and draws it.
// Throws InputError when it holds more than a number, AppError when its digits exceed
// 2147483647; the field then keeps its text.
void PlaceAmount(Session& session);
void PlaceFreeTexts(Session& session);
// The free lines, then the reduced preview and the image window are refreshed.
void PlaceFreeLines(Session& session);
// One free text or line by its index from 0; nothing for an index the layout does not have.
void PlaceFreeText(Session& session, int index);
void PlaceFreeLine(Session& session, int index);

// Refuses, before anything is drawn, a receipt that must not be: its paper is not loaded
// (AppError with the load's message), or the enabled "金額" holds more than a number
// (InputError). The print runs ask first too, so that no job opens.
void CheckReceiptCanBeDrawn(const Session& session);

// After CheckReceiptCanBeDrawn: a fresh paper image (not while printing), every placement and tax
// computation, the refreshes and the status text. An AppError from the amount ends the chain
// where it happens.
void PreviewReceipt(Session& session);

// "全入力クリア": empties the receipt's own inputs (not the issuer, rates, era or sizes), shows
// the date again, unchecks "あり" and previews.
void ClearReceiptInputs(Session& session);

// "プレビュー", "全入力クリア", the "配置" buttons, the timer and the label clicks.
void RegisterReceiptChainHandlers(Session& session);
