#pragma once
// Registers the care and service forms with the form registry (ui/form_registry.h).
void registerCareForms();
