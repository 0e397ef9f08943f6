#pragma once

#include <QString>

// The maker's name and web page, settings of the build.
QString MakerName();
QString MakerUrl();

// The program's version ("1.0.0"), the project's and the package's, shown wherever one is shown.
QString ProgramVersion();
