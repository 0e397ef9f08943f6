#pragma once

struct Session;

// "印字イメージを更新": the preview chain of the page shown.
void PreviewShownPage(Session& session);

// The preview's controls: text frames, the developer buttons, the fit buttons, the image window,
// saving the image and refreshing the preview.
void RegisterPreviewHandlers(Session& session);
