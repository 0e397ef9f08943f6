#pragma once

class QApplication;

// Makes the windows' default font draw Japanese with a Japanese face, whatever face the desktop
// would otherwise pick for kana and kanji.
void UseJapaneseUiFont(QApplication& app);
