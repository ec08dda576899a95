#pragma once
// The mouse as a user's mouse reaches the program: events made in the X server (its XTest
// extension) over a connection of our own, which the toolkit reads from its connection like any
// other input. Kept apart from the toolkit's headers: Xlib's macros clash with them.

#include <memory>

class TXInput {
  public:
    TXInput();  // on $DISPLAY
    ~TXInput();
    TXInput(const TXInput&) = delete;
    TXInput& operator=(const TXInput&) = delete;

    bool Connected() const;
    // Screen coordinates.
    void MoveTo(int x, int y);
    void LeftButton(bool down);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Waits until the X server has carried out every request the toolkit has sent it so far (its
// drawing among them): one round trip on the toolkit's own connection.
void WaitForToolkitRequests();
