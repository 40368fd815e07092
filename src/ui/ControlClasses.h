// Registration of the control and window classes.
#pragma once

void RegisterControlClasses();
