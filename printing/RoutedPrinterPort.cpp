/*
 * Routes the selected printer either through the system's port or through the program's ESC/P
 * port, and keeps one of the two active at a time. PrinterNames lists the system's printers and
 * then the names that only the settings file knows. SelectPrinter reads the printer's method from
 * the settings file on every call, sets up the ESC/P port's byte sink when needed, and then calls
 * Activate. Activate aborts an open job on the port being left and moves the page's font face to
 * the new one.
 */
#include "printing/RoutedPrinterPort.h"

#include "base/AppError.h"
#include "printing/PrintMethod.h"
#include "printing/PrinterSelection.h"

// The ESC/P port starts with no printer, 180 dpi and no sink; Use in SelectPrinter gives it its
// real target.
RoutedPrinterPort::RoutedPrinterPort(PrinterPort& system, std::function<QString()> settingsPath, RawSend raw)
    : system_(system), settingsPath_(std::move(settingsPath)), raw_(std::move(raw)), escp_({}, 180, {}) {}

// owned_ is declared before system_, so it is already filled when system_ binds to *owned_.
RoutedPrinterPort::RoutedPrinterPort(std::unique_ptr<PrinterPort> system, std::function<QString()> settingsPath,
                                     RawSend raw)
    : owned_(std::move(system)), system_(*owned_), settingsPath_(std::move(settingsPath)), raw_(std::move(raw)),
      escp_({}, 180, {}) {}

QStringList RoutedPrinterPort::PrinterNames() {
    QStringList names = system_.PrinterNames();
    const QString settings = settingsPath_();
    // With no settings path, only the system's printers are listed.
    if (settings.isEmpty()) return names;
    try {
        // Names from the settings file are appended after the system's, and names already listed
        // are skipped.
        for (const QString& name : DevicePrinterNames(settings))
            if (!names.contains(name)) names << name;
    } catch (const AppError&) {
        // A settings file that cannot be read names no printer; printing on one says why.
    }
    return names;
}

QString RoutedPrinterPort::CurrentPrinterName() {
    return escpActive_ ? escp_.CurrentPrinterName() : system_.CurrentPrinterName();
}

void RoutedPrinterPort::SelectPrinter(const QString& name) {
    const QString settings = settingsPath_();
    const PrintMethod method = settings.isEmpty() ? PrintMethod{} : ReadPrintMethod(settings, name);
    if (!method.escp) {
        system_.SelectPrinter(name);
        return Activate(false);
    }
    const QString device = method.device;
    // A printer with no device file is reached through its system queue, so that queue must exist.
    if (device.isEmpty() && !system_.PrinterNames().contains(name)) throw AppError(PrinterNotFoundMessage(name));
    EscpPort::Send send;
    // The queue route keeps the printer's name and passes the job title on; the device route
    // ignores the title.
    if (device.isEmpty())
        send = [raw = raw_, name](const QByteArray& bytes, const QString& title) { raw(name, bytes, title); };
    else
        send = [device](const QByteArray& bytes, const QString&) { WriteToDevice(device, bytes); };
    escp_.Use(name, method.dotsPerInchX, std::move(send), method.printerFont);
    Activate(true);
}

void RoutedPrinterPort::Activate(bool escp) {
    // Selecting a printer on the same route leaves an open job on it running.
    if (escp == escpActive_) return;
    // The face the window chose stays with the page, whichever way it is printed.
    PrinterPort& before = Active();
    // The port being left cannot finish its job, so the job is aborted before the switch.
    if (before.JobOpen()) before.AbortJob();
    const QString face = before.Page().FontFace();
    escpActive_ = escp;
    Active().Page().SetFontFace(face);
}

void RoutedPrinterPort::SetJobTitle(const QString& title) {
    system_.SetJobTitle(title);
    escp_.SetJobTitle(title);
}

bool RoutedPrinterPort::ChoosePrinterInDialog() {
    // When the dialog is cancelled, the route stays as it was.
    if (!system_.ChoosePrinterInDialog()) return false;
    Activate(false);
    return true;
}
