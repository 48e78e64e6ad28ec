#pragma once
// Registers the master-data forms with the form registry (ui/form_registry.h).
void registerMasterdataForms();
