#pragma once

struct Session;

// The preview's controls: text frames, the developer buttons, the fit buttons, the image window,
// saving the image and refreshing the preview.
void RegisterPreviewHandlers(Session& session);
