#pragma once

#include <QStringList>

struct Session;

// The recipient's and (while printed) the shipper's postcode against the first line of their
// address: one warning per block whose two disagree (see PostcodeMismatch).
QStringList DeliveryPostcodeMismatches(const Session& session);

// Shows those warnings, if any, in one box; the slip is never refused for them.
void WarnDeliveryPostcodeMismatches(Session& session);

// The delivery page's "プレビュー": the slip, then the postcode warnings.
void PreviewDeliveryPage(Session& session);
