#pragma once
// Registers the forms of every feature with the form registry; called once at
// start (and by the tests) before any entry is opened.
void registerAllForms();
