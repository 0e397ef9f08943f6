#include "DeliveryOnForm.h"

#include "delivery/DeliveryChain.h"
#include "delivery/DeliveryDates.h"

void FillBenchDelivery(Controls& c) {
    const std::pair<const char*, QString> fields[] = {
        {"Edit19", QStringLiteral("１２３－４５６７")},
        {"Edit20", QStringLiteral("03-1234-5678")},
        {"Edit21", QStringLiteral("××県 ▽▽市 ■■町")},
        {"Edit22", QStringLiteral("XX-XX-XX")},
        {"Edit23", QStringLiteral("〇〇ビル 3階")},
        {"Edit24", QStringLiteral("有限会社 〇〇〇〇 御中")},
        {"Edit25", QStringLiteral("EPSON ﾄﾞｯﾄﾌﾟﾘﾝﾀ PLQ-50S")},
        {"Edit26", QStringLiteral("印刷ｿﾌﾄ")},
        {"Edit27", QStringLiteral("取扱説明書")},
        {"Edit28", QStringLiteral("ﾘﾎﾞﾝ 2本")},
        {"Edit32", QStringLiteral("3")},
        {"Edit33", QStringLiteral("18")},
        {"Edit34", QStringLiteral("155,560")},
        {"Edit36", QStringLiteral("3")},
        {"Edit37", QStringLiteral("000-0000")},
        {"Edit38", QStringLiteral("00-0000-0000")},
        {"Edit39", QStringLiteral("××県 ▽▽市 ■■町 XX-XX-XX")},
        {"Edit40", QStringLiteral("トバロビル 1階")},
        {"Edit41", QStringLiteral("トバロ商店")},
    };
    for (const auto& [field, text] : fields) c.SetText(QString::fromLatin1(field), text);
    c.SetChecked(QStringLiteral("CheckBox4"), true);
}

DeliveryOnForm::DeliveryOnForm()
    : host_(session_), session_(controls_, dialogs_, host_, QStringLiteral(TOBARO_SOURCE_DIR "/")) {
    SelectBenchPaper(session_,
                     {QStringLiteral("配送伝票（200×120）"), PaperKind::Delivery,
                      QStringLiteral("forms/delivery_200x120.jpg"), QStringLiteral("forms/delivery_200x120.txt")},
                     StartShippingDate);
    FillBenchDelivery(controls_);
}

bool DeliveryOnForm::Ready(QString* why) {
    if (session_.pictWidth <= 0 || session_.delivery.TO_POD == 0 || session_.delivery.QUANTITY == 0) {
        *why = QStringLiteral("the delivery form is not loaded");
        return false;
    }
    Preview();
    if (!dialogs_.messages.empty()) {
        *why = dialogs_.Texts().join(u' ');
        return false;
    }
    return true;
}

PreviewTimes DeliveryOnForm::Preview() {
    host_.StartPreview();
    PreviewDeliverySlip(session_);
    return host_.EndPreview();
}
