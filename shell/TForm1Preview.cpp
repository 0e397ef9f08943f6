#include "shell/TForm1.h"

// The window's side of the preview: image sizes, the reduced preview and the image window.

void TForm1::PaperImageShown() {}

void TForm1::RefreshReducedPreview() {}

void TForm1::RefreshImageWindow() {}
