# Sourced first by every script: nothing run from here may reach a real unit or a real serial port.
export RV350_UNIT_ADDRESS=127.0.0.1
export RV350_SERIAL_PORTS=
export RV350_LOOPBACK_ONLY=1
