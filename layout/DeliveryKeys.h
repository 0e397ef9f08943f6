#pragma once

#include "layout/DeliveryElement.h"
#include "layout/LayoutKeys.h"

#include <optional>

// Every number key of a delivery-slip layout, in the record's order.
const NumberKeyTable<DeliveryElement>& DeliveryNumberKeys();

// Applies one key line of a delivery-slip layout. Unknown keys are ignored. A value that is not
// a number changes nothing and comes back as the problem to report.
std::optional<QString> ApplyDeliveryKey(DeliveryElement& element, CoverOffsets& cover, const QString& key,
                                        const QString& value);
