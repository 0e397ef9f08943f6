#pragma once

#include <QByteArray>
#include <QStringList>

#include <utility>
#include <vector>

struct Session;

// Whether a debugger is attached to this process.
bool RunningUnderDebugger();
// The same decision from the text of /proc/<pid>/status: a tracer's process id other than 0.
bool HasTracer(const QByteArray& procStatus);

// Controls meant for the developer only; hidden and disabled outside developer mode.
const QStringList& DeveloperControls();

// What happens each time the main window is shown: the information panel is filled, then the
// developer controls are hidden, or kept and sample values typed in, as session.DeveloperMode says.
void FillInformationPanel(Session& session);
void ApplyDeveloperMode(Session& session);

// The sample values of the page fields (control name, text) that developer mode types in.
const std::vector<std::pair<QString, QString>>& SamplePageValues();
