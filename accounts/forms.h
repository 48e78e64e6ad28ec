#pragma once
// Registers the cash, bank and expense forms with the form registry (ui/form_registry.h).
void registerAccountsForms();
