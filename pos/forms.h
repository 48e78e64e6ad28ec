#pragma once
// Registers the till's forms with the form registry (ui/form_registry.h).
void registerPosForms();
