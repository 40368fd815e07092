// The hiding of the front window's menu bar. A hidden bar registers one
// shutdown task, which shows the bar again when the application ends;
// showing the bar earlier destroys the task.
#pragma once

class runShutdownTask;

void SetMenuBarHiddenFlag();
void ClearMenuBarHiddenFlag();
void ShowMenuBarKeepFlag();
void ReapplyMenuBarHidden();
// Whether the bar is hidden now, and the shutdown task that will show it
// (null when none is registered).
bool MenuBarHidden();
runShutdownTask* MenuBarShutdownTask();
