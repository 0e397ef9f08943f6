// Builds the postcode index from Japan Post's published files:
//   postcode-index [--source TEXT] OUTPUT FILE...
// FILE: utf_ken_all.zip, jigyosyo.zip, or the CSV files inside them. TEXT names where the data
// came from (shown in the about box); by default the files' names.
#include "base/AppError.h"
#include "postcode/PostcodeIndexWriter.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString source;
    if (args.size() >= 2 && args[0] == QStringLiteral("--source")) {
        source = args[1];
        args = args.mid(2);
    }
    QTextStream err(stderr);
    if (args.size() < 2) {
        err << "usage: postcode-index [--source TEXT] OUTPUT FILE...\n";
        return 2;
    }
    try {
        BuildPostcodeIndex(args.mid(1), nullptr, args[0], source);
    } catch (const AppError& e) {
        err << e.message() << '\n';
        return 1;
    }
    return 0;
}
