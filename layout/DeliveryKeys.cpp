#include "layout/DeliveryKeys.h"

#define K(field) LAYOUT_NUMBER_KEY(DeliveryElement, field)

const NumberKeyTable<DeliveryElement>& DeliveryNumberKeys() {
    static const NumberKeyTable<DeliveryElement> table({
        K(COV_X), K(COV_Y), K(TO_POSTCODE), K(TO_POSTCODE_H), K(TO_POSTCODE_Y), K(TO_POSTCODE_X1),
        K(TO_POSTCODE_X2), K(TO_POSTCODE_X3), K(TO_POSTCODE_X4), K(TO_POSTCODE_X5), K(TO_POSTCODE_X6),
        K(TO_POSTCODE_X7), K(TO_TEL), K(TO_TEL_H), K(TO_TEL_Y), K(TO_TEL_X1), K(TO_TEL_X2), K(TO_TEL_X3),
        K(TO_TEL_X4), K(TO_TEL_X5), K(TO_TEL_X6), K(TO_TEL_X7), K(TO_TEL_X8), K(TO_TEL_X9), K(TO_TEL_X10),
        K(TO_TEL_X11), K(TO_TEL_X12), K(TO_TEL_X13), K(TO_ADDRESS1), K(TO_ADDRESS1_H), K(TO_ADDRESS1_Y),
        K(TO_ADDRESS1_X), K(TO_ADDRESS2), K(TO_ADDRESS2_H), K(TO_ADDRESS2_Y), K(TO_ADDRESS2_X),
        K(TO_ADDRESS3), K(TO_ADDRESS3_H), K(TO_ADDRESS3_Y), K(TO_ADDRESS3_X), K(TO_NAME), K(TO_NAME_H),
        K(TO_NAME_Y), K(TO_NAME_X), K(CONTENT1), K(CONTENT1_H), K(CONTENT1_Y), K(CONTENT1_X), K(CONTENT2),
        K(CONTENT2_H), K(CONTENT2_Y), K(CONTENT2_X), K(CONTENT3), K(CONTENT3_H), K(CONTENT3_Y),
        K(CONTENT3_X), K(CONTENT4), K(CONTENT4_H), K(CONTENT4_Y), K(CONTENT4_X), K(TO_POD), K(TO_POD_H),
        K(TO_POD_Y), K(TO_POD_X1), K(TO_POD_X2), K(TO_POD_X3), K(TO_POD_X4), K(TO_POD_X5), K(TO_POD_X6),
        K(TO_POD_X7), K(SHIPPER), K(FROM_POSTCODE), K(FROM_POSTCODE_H), K(FROM_POSTCODE_Y),
        K(FROM_POSTCODE_X1), K(FROM_POSTCODE_X2), K(FROM_POSTCODE_X3), K(FROM_POSTCODE_X4),
        K(FROM_POSTCODE_X5), K(FROM_POSTCODE_X6), K(FROM_POSTCODE_X7), K(FROM_TEL), K(FROM_TEL_H),
        K(FROM_TEL_Y), K(FROM_TEL_X1), K(FROM_TEL_X2), K(FROM_TEL_X3), K(FROM_TEL_X4), K(FROM_TEL_X5),
        K(FROM_TEL_X6), K(FROM_TEL_X7), K(FROM_TEL_X8), K(FROM_TEL_X9), K(FROM_TEL_X10), K(FROM_TEL_X11),
        K(FROM_TEL_X12), K(FROM_TEL_X13), K(FROM_ADDRESS1), K(FROM_ADDRESS1_H), K(FROM_ADDRESS1_Y),
        K(FROM_ADDRESS1_X), K(FROM_ADDRESS2), K(FROM_ADDRESS2_H), K(FROM_ADDRESS2_Y), K(FROM_ADDRESS2_X),
        K(FROM_NAME), K(FROM_NAME_H), K(FROM_NAME_Y), K(FROM_NAME_X), K(RECEPTION_DATE), K(RECEPTION_DATE_H),
        K(RECEPTION_DATE_YEAR_X), K(RECEPTION_DATE_YEAR_Y), K(RECEPTION_DATE_MONTH_X),
        K(RECEPTION_DATE_MONTH_Y), K(RECEPTION_DATE_DAY_X), K(RECEPTION_DATE_DAY_Y), K(DELIVERY_DATE),
        K(DELIVERY_DATE_H), K(DELIVERY_DATE_MONTH_X), K(DELIVERY_DATE_MONTH_Y), K(DELIVERY_DATE_DAY_X),
        K(DELIVERY_DATE_DAY_Y), K(CHECKBOX1), K(CHECKBOX1_H), K(CHECKBOX1_X), K(CHECKBOX1_Y), K(QUANTITY),
        K(QUANTITY_H), K(QUANTITY_Y), K(QUANTITY_X1), K(QUANTITY_X2), K(QUANTITY_X3), K(REISSUE_X), K(REISSUE_Y),
        K(TIMESLOT_H), K(TIMESLOT_0812_X), K(TIMESLOT_0812_Y), K(TIMESLOT_1214_X), K(TIMESLOT_1214_Y),
        K(TIMESLOT_1416_X), K(TIMESLOT_1416_Y), K(TIMESLOT_1618_X), K(TIMESLOT_1618_Y), K(TIMESLOT_1820_X),
        K(TIMESLOT_1820_Y), K(TIMESLOT_1821_X), K(TIMESLOT_1821_Y), K(TIMESLOT_1921_X), K(TIMESLOT_1921_Y),
        K(TIMESLOT_2021_X), K(TIMESLOT_2021_Y),
    });
    return table;
}

#undef K

std::optional<QString> ApplyDeliveryKey(DeliveryElement& element, CoverOffsets& cover, const QString& key,
                                        const QString& value) {
    if (key == kFormKey) {
        element.FORM = value;
        return std::nullopt;
    }
    const NumberField<DeliveryElement> field = DeliveryNumberKeys().Find(key);
    if (!field) return std::nullopt;
    const std::optional<double> number = ParseLayoutNumber(value);
    if (!number) return NotANumberMessage(value);
    if (auto problem = OutOfRangeProblem(value, *number)) return problem;
    element.*field = *number;
    CopyToCover(key, *number, cover);
    return std::nullopt;
}
