#include "editor/LayoutItems.h"

#include "delivery/DeliveryChain.h"
#include "layout/DeliveryKeys.h"
#include "layout/LayoutState.h"
#include "layout/PaperList.h"
#include "layout/ReceiptKeys.h"
#include "receipt/ReceiptChain.h"
#include "receipt/TaxHandlers.h"

#include <QRegularExpression>

namespace {

QStringList KeyNames(const QString& kind) {
    QStringList names;
    if (kind == PaperKind::Receipt)
        for (const auto& k : ReceiptNumberKeys().keys()) names << k.key;
    if (kind == PaperKind::Delivery)
        for (const auto& k : DeliveryNumberKeys().keys()) names << k.key;
    return names;
}

// "[TO-POSTCODE-X1]" -> "TO_POSTCODE_X1"
QString FieldName(const QString& key) { return key.mid(1, key.size() - 2).replace(u'-', u'_'); }

bool HasPrefix(const QString& field, const QStringList& prefixes) {
    for (const QString& p : prefixes)
        if (field == p || field.startsWith(p + u'_')) return true;
    return false;
}

ItemKey Classify(const QString& key) {
    static const QRegularExpression ending(QStringLiteral("_(X|Y|H|HN)(\\d*)$"));
    const QRegularExpressionMatch m = ending.match(FieldName(key));
    if (!m.hasMatch()) return {key, KeyRole::Switch};
    const QString axis = m.captured(1);
    if (axis == u'X') return {key, KeyRole::X, m.captured(2).toInt()};
    if (axis == u'Y') return {key, KeyRole::Y};
    return {key, KeyRole::Size};
}

}  // namespace

bool IsHorizontalKey(const QString& key) { return Classify(key).role == KeyRole::X; }

std::vector<LayoutItem> LayoutItemsOf(const QString& kind, const LayoutCounters& counters) {
    static const std::vector<LayoutItem> receipt = {
        {QStringLiteral("宛名"), PlaceAddressee, QStringLiteral("Edit2"), {"ATENA"}},
        {QStringLiteral("但し"), PlaceProviso, QStringLiteral("Edit3"), {"TADASI"}},
        {QStringLiteral("日付"), PlaceDate, QStringLiteral("Edit4"), {"DATE"}},
        {QStringLiteral("伝票番号"), PlaceSlipNumber, QStringLiteral("Edit7"), {"FORMNO"}},
        {QStringLiteral("発行者"), PlaceIssuer, QStringLiteral("Edit8"), {"VENDOR", "NAME", "POSTCODE", "ADDRESS", "TEL", "FAX"}},
        {QStringLiteral("インボイス登録番号"), PlaceInvoiceNumber, QStringLiteral("Edit43"), {"INVOICENO"}},
        {QStringLiteral("消費税 一般税率"), [](Session& s) { PlaceTaxTexts(s, TaxGroup::Standard); }, {},
         {"GTAX", "GTAXROUND", "GTAXEXC", "GTAXRATE", "GTAXVAL"}},
        {QStringLiteral("消費税 軽減税率"), [](Session& s) { PlaceTaxTexts(s, TaxGroup::Reduced); }, {},
         {"RTAX", "RTAXROUND", "RTAXEXC", "RTAXRATE", "RTAXVAL"}},
        {QStringLiteral("金額"), PlaceAmount, QStringLiteral("Edit1"), {"MONEY"}},
    };
    static const std::vector<LayoutItem> delivery = {
        {QStringLiteral("お届け先 郵便番号"), PlaceRecipientPostcode, {}, {"TO_POSTCODE"}},
        {QStringLiteral("お届け先 電話番号"), PlaceRecipientTelephone, {}, {"TO_TEL"}},
        {QStringLiteral("お届け先 住所１"), PlaceRecipientAddress1, {}, {"TO_ADDRESS1"}},
        {QStringLiteral("お届け先 住所２"), PlaceRecipientAddress2, {}, {"TO_ADDRESS2"}},
        {QStringLiteral("お届け先 住所３"), PlaceRecipientAddress3, {}, {"TO_ADDRESS3"}},
        {QStringLiteral("お届け先 氏名"), PlaceRecipientName, {}, {"TO_NAME"}},
        {QStringLiteral("品名"), PlaceContents, {}, {"CONTENT1", "CONTENT2", "CONTENT3", "CONTENT4"}},
        {QStringLiteral("出荷日"), PlaceShippingDate, {}, {"RECEPTION_DATE"}},
        {QStringLiteral("お届け希望日"), PlaceDesiredDate, {}, {"DELIVERY_DATE"}},
        {QStringLiteral("時間帯指定"), PlaceTimeSlotMark, {}, {"CHECKBOX1"}},
        {QStringLiteral("代引金額"), PlaceCashOnDelivery, {}, {"TO_POD"}},
        {QStringLiteral("数量"), PlaceQuantity, {}, {"QUANTITY"}},
        {QStringLiteral("発送元 郵便番号"), PlaceShipperPostcode, {}, {"FROM_POSTCODE"}},
        {QStringLiteral("発送元 電話番号"), PlaceShipperTelephone, {}, {"FROM_TEL"}},
        {QStringLiteral("発送元 住所１"), PlaceShipperAddress1, {}, {"FROM_ADDRESS1"}},
        {QStringLiteral("発送元 住所２"), PlaceShipperAddress2, {}, {"FROM_ADDRESS2"}},
        {QStringLiteral("発送元 氏名"), PlaceShipperName, {}, {"FROM_NAME"}},
    };
    std::vector<LayoutItem> items;
    if (kind == PaperKind::Receipt) {
        items = receipt;
        for (int i = 0; i < counters.LayoutTextCount; ++i)
            items.push_back({QStringLiteral("外部テキスト %1").arg(i + 1), [i](Session& s) { PlaceFreeText(s, i); }, {}, {},
                             FreeTextKeys(i + 1), FreeTextWordsKey(i + 1)});
        for (int i = 0; i < counters.LayoutLineCount; ++i)
            items.push_back({QStringLiteral("外部グラフィック %1").arg(i + 1), [i](Session& s) { PlaceFreeLine(s, i); },
                             {}, {}, FreeLineKeys(i + 1)});
    }
    if (kind == PaperKind::Delivery) items = delivery;
    if (!items.empty()) items.push_back({QStringLiteral("印字位置のずれ（用紙全体）"), {}, {}, {"COV"}});
    return items;
}

std::vector<ItemKey> KeysOf(const QString& kind, const LayoutItem& item) {
    std::vector<ItemKey> keys;
    for (const QString& key : item.keys) keys.push_back(Classify(key));
    for (const QString& key : KeyNames(kind))
        if (HasPrefix(FieldName(key), item.prefixes)) keys.push_back(Classify(key));
    return keys;
}

std::vector<ItemKey> BoxKeysOf(const QString& kind, const LayoutItem& item) {
    std::vector<ItemKey> boxes;
    for (const ItemKey& k : KeysOf(kind, item))
        if (k.role == KeyRole::X && k.box > 0) boxes.push_back(k);
    std::sort(boxes.begin(), boxes.end(), [](const ItemKey& a, const ItemKey& b) { return a.box < b.box; });
    if (boxes.size() < 3) boxes.clear();
    return boxes;
}
