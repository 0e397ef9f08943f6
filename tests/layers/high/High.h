/*
 * A High holds its Low by value, and Low points back by pointer.
 */
#pragma once

#include "low/Low.h"

class High {
public:
    Low low;
};
