#pragma once

#include <QString>

// The maker's name and web page, settings of the build.
QString MakerName();
QString MakerUrl();
