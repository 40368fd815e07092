// Wires the layers together before anything runs: each higher layer fills
// the registrations that the layers below it reach up through.
#pragma once

void WireLayers();
