#include "app/HelpAbout.h"

#include "app/MakerInfo.h"
#include "app/PostcodeHandlers.h"
#include "session/Session.h"

#include <QStringList>

namespace {

const QString kYear = QStringLiteral("2024");

QString Lines(const QStringList& lines) { return lines.join(QStringLiteral("\r\n")); }

}  // namespace

QString HelpText() {
    return Lines({
        QStringLiteral("領収書・配送伝票 印字ソフト"),
        QStringLiteral("トバロ_RH"),
        QString(),
        QStringLiteral("このソフトの簡単な使い方"),
        QString(),
        QStringLiteral("1)  「現在のプリンター」を選択して下さい（コンボボックスでプリンタ名を選択します）"),
        QStringLiteral("   ※このソフトはEPSON PLQシリーズ用に作られています"),
        QString(),
        QStringLiteral("2)  「用紙タイプ」を選択して下さい（コンボボックスで用紙名を選択します）"),
        QString(),
        QStringLiteral("3)  「フォント」を選択して下さい（コンボボックスでフォント名を選択します）"),
        QString(),
        QStringLiteral("4)  「宛名」や「金額」等 あるいは 「お届け先」や「品名」等 の各項目を入力して下さい"),
        QString(),
        QStringLiteral("5)  「プレビュー」ボタンを押してレイアウトを確認して下さい"),
        QStringLiteral("   （字数などは制限していませんので、はみ出した文字はフォントの種類やサイズを変えて整えて下さい）"),
        QString(),
        QStringLiteral("6)  プリンターに用紙をセットして、「印刷」ボタンを押して下さい"),
        QString(),
        QStringLiteral(" ※さらに詳しい説明は、マニュアルを参照して下さい"),
        QString(),
        QStringLiteral("(C) %1 %2").arg(kYear, MakerName()),
    });
}

QString AboutText() {
    return Lines({
        QStringLiteral("領収書・配送伝票 印刷ソフト"),
        QStringLiteral("トバロ領収書/配送伝票 印字 for PLQプリンタ"),
        QStringLiteral("Tobaro_RH v1.00"),
        QString(),
        MakerName(),
        QStringLiteral("Copyright (C) %1 %2. All rights reserved.").arg(kYear, MakerName()),
        QString(),
    });
}

void ShowHelp(Session& session) {
    session.dialogs.Show({QStringLiteral("ヘルプ"), HelpText(), MessageIcon::None, MessageButtons::Ok});
}

void ShowAbout(Session& session) {
    // The postcode data's date and source follow the program's own lines.
    const QString text = AboutText() + QStringLiteral("\r\n") + Lines(PostcodeDataLines(session));
    session.dialogs.Show({QStringLiteral("ソフトウェア情報"), text, MessageIcon::None, MessageButtons::Ok});
}
