#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// The layout of the selected receipt paper.
// Field names follow the layout keys: "[ATENA-X1]" fills ATENA_X1. Positions and heights are
// millimetres from the form's top-left corner; a value-initialised record is the cleared one.
struct ReceiptElement {
    QString FORM;
    double COV_X = 0;
    double COV_Y = 0;
    double ATENA = 0;
    double ATENA_H = 0;
    double ATENA_X1 = 0;
    double ATENA_X2 = 0;
    double ATENA_Y = 0;
    // Optional: 1 when the form prints "様" after the addressee itself.
    double ATENA_SAMA = 0;
    double KATAGAKI = 0;
    double MONEY = 0;
    double MONEY_YEN = 0;
    double MONEY_H = 0;
    double MONEY_X = 0;
    double MONEY_Y = 0;
    double TADASI = 0;
    double TADASI_H = 0;
    double TADASI_X = 0;
    double TADASI_Y = 0;
    double DATE = 0;
    double DATE_H = 0;
    double DATE_YEAR_X = 0;
    double DATE_YEAR_Y = 0;
    double DATE_MONTH_X = 0;
    double DATE_MONTH_Y = 0;
    double DATE_DATE_X = 0;
    double DATE_DATE_Y = 0;
    double ERA = 0;
    double FORMNO = 0;
    double FORMNO_H = 0;
    double FORMNO_X = 0;
    double FORMNO_Y = 0;
    double VENDOR = 0;
    double VENDOR_HN = 0;
    double VENDOR_H = 0;
    double NAME = 0;
    double NAME_H = 0;
    double NAME_X = 0;
    double NAME_Y = 0;
    double POSTCODE = 0;
    double POSTCODE_H = 0;
    double POSTCODE_X = 0;
    double POSTCODE_Y = 0;
    double ADDRESS = 0;
    double ADDRESS_H = 0;
    double ADDRESS_X = 0;
    double ADDRESS_Y = 0;
    double TEL = 0;
    double TEL_H = 0;
    double TEL_X = 0;
    double TEL_Y = 0;
    double FAX = 0;
    double FAX_H = 0;
    double FAX_X = 0;
    double FAX_Y = 0;
    double GTAX = 0;
    double GTAX_H = 0;
    double GTAXROUND = 0;
    double GTAXEXC = 0;
    double GTAXEXC_X = 0;
    double GTAXEXC_Y = 0;
    double GTAXRATE = 0;
    double GTAXRATE_V = 0;
    double GTAXRATE_X = 0;
    double GTAXRATE_Y = 0;
    double GTAXVAL = 0;
    double GTAXVAL_X = 0;
    double GTAXVAL_Y = 0;
    double RTAX = 0;
    double RTAX_H = 0;
    double RTAXROUND = 0;
    double RTAXEXC = 0;
    double RTAXEXC_X = 0;
    double RTAXEXC_Y = 0;
    double RTAXRATE = 0;
    double RTAXRATE_V = 0;
    double RTAXRATE_X = 0;
    double RTAXRATE_Y = 0;
    double RTAXVAL = 0;
    double RTAXVAL_X = 0;
    double RTAXVAL_Y = 0;
    double INVOICENO = 0;
    double INVOICENO_H = 0;
    double INVOICENO_X = 0;
    double INVOICENO_Y = 0;
    // Optional: the top-left corner of a reissue's "再発行" mark; both 0 when the layout has none.
    double REISSUE_X = 0;
    double REISSUE_Y = 0;
    double TEXT = 0;
    QVector<double> TEXT_H;
    QVector<double> TEXT_X;
    QVector<double> TEXT_Y;
    QStringList TEXT_STR;
    double LINE = 0;
    QVector<double> LINE_PEN;
    QVector<double> LINE_STYLE;
    QVector<double> LINE_X1;
    QVector<double> LINE_Y1;
    QVector<double> LINE_X2;
    QVector<double> LINE_Y2;
};
