#pragma once
// Registers the forms of every feature with the form registry; called once at
// start (and by the tests) before any entry is opened.
void registerAllForms();
// The shell's own forms the main window opens by name (change password,
// maintenance panel, contact form, tip of the day, today's reminders).
void registerShellForms();
