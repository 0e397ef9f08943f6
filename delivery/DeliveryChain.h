#pragma once

#include <QString>

#include <initializer_list>

struct RenderContext;
struct Session;

// The delivery slip's placements, each drawing one item of the delivery page at the position the
// delivery layout gives, on the current render target. Each can run alone (the developer's
// "配置" buttons); PreviewDeliverySlip runs them in order. Whether a boxed item draws follows the
// layout's switches; the recipient, content and shipper lines follow their fields' enabled state.

// Centres the i-th character of text on the i-th box, as far as both go; the rest is dropped.
void PlaceInBoxes(RenderContext& context, const QString& text, std::initializer_list<double> boxes, double y,
                  double h);

// Postcodes and telephone numbers: the field is rewritten in half-width characters, then drawn
// without its "-" one character to a box.
void PlaceRecipientPostcode(Session& session);
void PlaceRecipientTelephone(Session& session);
void PlaceRecipientAddress1(Session& session);
void PlaceRecipientAddress2(Session& session);
void PlaceRecipientAddress3(Session& session);
void PlaceRecipientName(Session& session);
void PlaceContents(Session& session);  // the four lines, in order
void PlaceShippingDate(Session& session);
void PlaceDesiredDate(Session& session);
// A check mark in the box of "指定なし" while it is checked, else in the chosen slot's box when the
// form has one.
void PlaceTimeSlotMark(Session& session);
// Right-aligned in six or seven boxes, commas left out; an amount longer than its boxes is
// reported and drawn as hyphens. InputError when the field holds more than a number.
void PlaceCashOnDelivery(Session& session);
// "%3d" in three boxes, the digits read in either width (an empty field is 0); InputError when
// the field holds more than a number.
void PlaceQuantity(Session& session);
void PlaceShipperPostcode(Session& session);
void PlaceShipperTelephone(Session& session);
void PlaceShipperAddress1(Session& session);
void PlaceShipperAddress2(Session& session);
void PlaceShipperName(Session& session);

// Refuses, before anything is drawn, a slip that must not be: its paper is not loaded (AppError
// with the load's message), or a number field its layout prints ("代引金額", "数量") holds more
// than a number (InputError). The print runs ask first too, so that no job opens.
void CheckDeliveryCanBeDrawn(const Session& session);

// After CheckDeliveryCanBeDrawn: a fresh paper image (not while printing), every placement, the
// refreshes and the status text.
void PreviewDeliverySlip(Session& session);

// "プレビュー" and the "配置" buttons of the delivery page.
void RegisterDeliveryChainHandlers(Session& session);
