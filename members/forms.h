#pragma once
// Registers the member forms with the form registry (ui/form_registry.h).
void registerMembersForms();
