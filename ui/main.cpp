#include "base/Allocator.h"
#include "layout/PaperList.h"
#include "session/FormsFolder.h"
#include "ui/QtDialogs.h"
#include "ui/QtTranslations.h"
#include "ui/TForm1.h"
#include "ui/TForm2.h"
#include "ui/UiFont.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLocale>
#include <QStandardPaths>

int main(int argc, char* argv[]) {
    KeepLargeBuffersAllocated();
    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("tobaro-rh")));
    QGuiApplication::setDesktopFileName(QStringLiteral("jp.tobaro.TobaroRH"));
    UseJapaneseUiFont(app);
    UseSystemQtTranslations(app, QLocale::system());
    QtDialogs dialogs;
    // An installed program works in the user's data folder, which holds its paper list.
    const QString programFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    const FormsFolder forms =
        ChooseFormsFolder(programFolder, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/'),
                          InstalledFormsFolder(programFolder));
    if (!forms.note.isEmpty()) ShowPlainMessage(dialogs, forms.note);
    const bool installed = forms.source == FormsSource::UserFolder;
    if (installed) QDir::setCurrent(forms.folder);
    // Without a usable paper list nothing else can work: the check runs before any window.
    if (!CheckPaperList(dialogs)) return 0;

    TForm1 form1(dialogs, installed ? forms.folder : programFolder, std::nullopt, installed);
    if (!form1.StartedUp()) return 0;
    TForm2 form2;
    form1.SetImageWindow(&form2);
    dialogs.SetParentWindow(&form1);
    form1.show();
    const int status = app.exec();
    form1.SetImageWindow(nullptr);  // the image window goes first
    return status;
}
