#include "app/MakerInfo.h"

QString MakerName() { return QStringLiteral(TOBARO_MAKER_NAME); }

QString MakerUrl() { return QStringLiteral(TOBARO_MAKER_URL); }

QString ProgramVersion() { return QStringLiteral(TOBARO_VERSION); }
