// The terminal host: a real tty showing the text cells and, in graphics
// modes, the frame buffer as a picture.
#pragma once

// Installs the terminal host. The tty is taken over only when the program
// first needs keys or the screen; without a tty that ends the program with
// a clear message.
void terminal_install();
// Puts the terminal back now (normal screen, modes); safe to call again.
void terminal_restore();
