#pragma once

struct Session;

// The "半角変換" / "全角変換" buttons and every "←" paste button of both input pages.
void RegisterTextHelperHandlers(Session& session);
