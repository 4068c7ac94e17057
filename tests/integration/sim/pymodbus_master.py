"""An independent Modbus RTU master (pymodbus) against the simulated drive.

Usage: pymodbus_master.py PORT
Prints one line per request: a name, then the register values, or "error" and the reply.
"""
import sys

from pymodbus.client import ModbusSerialClient


def show(name, reply):
    if reply.isError():
        print(name, "error", reply)
    elif hasattr(reply, "registers"):
        print(name, *reply.registers)
    else:
        print(name, "ok")


def main():
    # A pseudo-terminal carries no parity: no parity on this side either.
    client = ModbusSerialClient(port=sys.argv[1], baudrate=9600, parity="N", timeout=2)
    if not client.connect():
        print("connect failed")
        return 1
    show("status", client.read_input_registers(0, 16, slave=1))
    show("identity", client.read_input_registers(16, 2, slave=1))
    show("write-parameter", client.write_register(13, 1500, slave=1))
    show("write-target", client.write_registers(43, [0x0001, 0x86A0], slave=1))
    show("parameters", client.read_holding_registers(0, 45, slave=1))
    show("beyond", client.read_input_registers(17, 2, slave=1))
    client.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
