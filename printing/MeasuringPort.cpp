#include "printing/MeasuringPort.h"

void MeasuringPort::BeginJob() {
    page_.ResetState();
    jobOpen_ = true;
}
