#pragma once
// Graphics globals: colour table and the default text font.
void GraphicsStartup();
