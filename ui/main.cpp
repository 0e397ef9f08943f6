#include "layout/PaperList.h"
#include "ui/QtDialogs.h"
#include "ui/QtTranslations.h"
#include "ui/TForm1.h"
#include "ui/TForm2.h"
#include "ui/UiFont.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    UseJapaneseUiFont(app);
    UseSystemQtTranslations(app, QLocale::system());
    QtDialogs dialogs;
    // Without a usable paper list nothing else can work: the check runs before any window.
    if (!CheckPaperList(dialogs)) return 0;

    TForm1 form1(dialogs, QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    if (!form1.StartedUp()) return 0;
    TForm2 form2;
    form1.SetImageWindow(&form2);
    dialogs.SetParentWindow(&form1);
    form1.show();
    const int status = app.exec();
    form1.SetImageWindow(nullptr);  // the image window goes first
    return status;
}
