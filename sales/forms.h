#pragma once
// Registers the sales forms with the form registry.
void registerSalesForms();
