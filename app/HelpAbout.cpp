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
        QStringLiteral("そのほかの機能"),
        QStringLiteral("・発行台帳（表示 → 発行台帳）：印刷・PDF出力した領収書と伝票の控えです。日付・金額・宛名で探し、"
                       "再発行・取消・CSV出力・月別集計ができます"),
        QStringLiteral("・CSV取込（ファイル → CSV取込…）：B2形式・Shopify・項目名つきCSVの注文一覧を表で確かめ、"
                       "選んだ行の配送伝票をまとめて印刷します"),
        QStringLiteral("・郵便番号：お届け先などの郵便番号を7桁入れると住所が入り、「住所→〒」で住所から郵便番号を探します。"
                       "データは ヘルプ → 郵便番号データの更新 で新しくできます"),
        QStringLiteral("・用紙の設定（ファイル → 用紙の設定…）：用紙画像の上で各項目の印字位置を合わせ、"
                       "「テスト印字」で確かめます。新しい用紙の追加もここからです"),
        QString(),
        QStringLiteral(" ※さらに詳しい説明は、マニュアル（端末で「man Tobaro_RH」、"
                       "または /usr/share/doc/tobaro-rh/README.md）を参照して下さい"),
        QString(),
        QStringLiteral("(C) %1 %2").arg(kYear, MakerName()),
    });
}

QString AboutText() {
    return Lines({
        QStringLiteral("領収書・配送伝票 印刷ソフト"),
        QStringLiteral("トバロ領収書/配送伝票 印字 for PLQプリンタ"),
        QStringLiteral("Tobaro_RH v") + ProgramVersion(),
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
