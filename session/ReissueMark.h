#pragma once

struct Session;

// "再発行" on a reissued slip: at the layout's optional "[REISSUE-X]"/"[REISSUE-Y]" (the top-left
// corner of the mark, millimetres; a layout without them leaves both 0), else at a place that every sample form leaves free: the
// receipt's top-left corner, the delivery slip's title row right of the title. Drawn only while
// Session::reissueMark is on; "テスト印字" in its place while Session::testPrintMark is.
void PlaceReissueMark(Session& session, double layoutX, double layoutY, bool receipt);
