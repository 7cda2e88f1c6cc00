# A UPnP Internet gateway for one test, inside the test's network namespace:
# SSDP answers to M-SEARCH on 239.255.255.250:1900 (joined on the interface
# that has the given address), the device description and the SOAP actions
# GetStatusInfo and GetExternalIPAddress over HTTP on that address.
#
#   igd_responder.py LAN_ADDRESS EXTERNAL_ADDRESS [MODE...]
#
# MODE: ok (the default); garbage (the SOAP answer is no XML); refuse (the
# action fails with UPnP error 501); empty (an empty NewExternalIPAddress);
# hugedesc, hugesoap (the description or the SOAP answer goes on without end);
# stalldesc (the description is never sent); nodesc (LOCATION names a closed
# port); control=URL, urlbase=URL (the description's controlURL or URLBase);
# delay=MS (each SSDP answer waits that long). Prints the HTTP port, then runs
# until ended.
import http.server
import socket
import struct
import sys
import threading
import time

from namespace_http import Server

lan, external = sys.argv[1], sys.argv[2]
modes = sys.argv[3:] or ["ok"]
options = dict(m.split("=", 1) for m in modes if "=" in m)
mode = next((m for m in modes if "=" not in m), "ok")

DESCRIPTION = """<?xml version="1.0"?>
<root xmlns="urn:schemas-upnp-org:device-1-0">
<specVersion><major>1</major><minor>0</minor></specVersion>
<device>
<deviceType>urn:schemas-upnp-org:device:InternetGatewayDevice:1</deviceType>
<friendlyName>test gateway</friendlyName>
<UDN>uuid:00000000-0000-0000-0000-000000000001</UDN>
<deviceList><device>
<deviceType>urn:schemas-upnp-org:device:WANDevice:1</deviceType>
<UDN>uuid:00000000-0000-0000-0000-000000000002</UDN>
<serviceList><service>
<serviceType>urn:schemas-upnp-org:service:WANCommonInterfaceConfig:1</serviceType>
<serviceId>urn:upnp-org:serviceId:WANCommonIFC1</serviceId>
<controlURL>/cif</controlURL><eventSubURL>/evt</eventSubURL><SCPDURL>/cif.xml</SCPDURL>
</service></serviceList>
<deviceList><device>
<deviceType>urn:schemas-upnp-org:device:WANConnectionDevice:1</deviceType>
<UDN>uuid:00000000-0000-0000-0000-000000000003</UDN>
<serviceList><service>
<serviceType>urn:schemas-upnp-org:service:WANIPConnection:1</serviceType>
<serviceId>urn:upnp-org:serviceId:WANIPConn1</serviceId>
<controlURL>%s</controlURL><eventSubURL>/evt</eventSubURL><SCPDURL>/ipc.xml</SCPDURL>
</service></serviceList>
</device></deviceList>
</device></deviceList>
</device>
</root>
"""
URLBASE = "<URLBase>%s</URLBase>\n" % options["urlbase"] if "urlbase" in options else ""
DESCRIPTION = DESCRIPTION.replace("<device>", URLBASE + "<device>", 1) % options.get("control", "/ctl")

def envelope(action, body):
    return ('<?xml version="1.0"?>\r\n<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/" '
            's:encodingStyle="http://schemas.xmlsoap.org/soap/encoding/"><s:Body>'
            '<u:%sResponse xmlns:u="urn:schemas-upnp-org:service:WANIPConnection:1">%s</u:%sResponse>'
            '</s:Body></s:Envelope>\r\n' % (action, body, action))

FAULT = ('<?xml version="1.0"?>\r\n<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body>'
         '<s:Fault><faultcode>s:Client</faultcode><faultstring>UPnPError</faultstring><detail>'
         '<UPnPError xmlns="urn:schemas-upnp-org:control-1-0"><errorCode>501</errorCode>'
         '<errorDescription>Action Failed</errorDescription></UPnPError></detail></s:Fault></s:Body></s:Envelope>\r\n')


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def reply(self, code, body, ctype="text/xml"):
        data = body.encode()
        self.send_response(code)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(data)

    def endless(self):
        self.send_response(200)
        self.send_header("Content-Type", "text/xml")
        self.send_header("Content-Length", str(1 << 40))
        self.end_headers()
        block = b"<x>" + b"y" * 65530 + b"</x>"
        try:
            while True:
                self.wfile.write(block)
        except OSError:
            pass

    def do_GET(self):
        if self.path == "/desc.xml" and mode == "hugedesc":
            self.endless()
        elif self.path == "/desc.xml" and mode == "stalldesc":
            time.sleep(60)
        elif self.path == "/desc.xml":
            self.reply(200, DESCRIPTION)
        else:
            self.reply(404, "")

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        self.rfile.read(length)
        action = self.headers.get("SOAPAction", "").strip('"').split("#")[-1]
        if action == "GetStatusInfo":
            self.reply(200, envelope(action, "<NewConnectionStatus>Connected</NewConnectionStatus>"
                                     "<NewLastConnectionError>ERROR_NONE</NewLastConnectionError>"
                                     "<NewUptime>100</NewUptime>"))
        elif action == "GetExternalIPAddress":
            if mode == "hugesoap":
                self.endless()
            elif mode == "empty":
                self.reply(200, envelope(action, "<NewExternalIPAddress></NewExternalIPAddress>"))
            elif mode == "garbage":
                self.reply(200, "this is no SOAP answer at all", "text/plain")
            elif mode == "refuse":
                self.reply(500, FAULT)
            else:
                self.reply(200, envelope(action, "<NewExternalIPAddress>%s</NewExternalIPAddress>" % external))
        else:
            self.reply(500, FAULT)


httpd = Server((lan, 0), Handler)
port = httpd.server_address[1]
threading.Thread(target=httpd.serve_forever, daemon=True).start()

ssdp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
ssdp.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
ssdp.bind(("", 1900))
ssdp.setsockopt(socket.IPPROTO_IP, socket.IP_ADD_MEMBERSHIP,
                struct.pack("4s4s", socket.inet_aton("239.255.255.250"), socket.inet_aton(lan)))
# Answers go out from the LAN address, as a host of its own would send them
# (in the namespace every address is local, and the kernel would pick another).
answers = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
answers.bind((lan, 0))
print(port, flush=True)
location_port = 1 if mode == "nodesc" else port
delay = int(options.get("delay", "0")) / 1000.0

while True:
    data, peer = ssdp.recvfrom(2048)
    text = data.decode("latin-1")
    if not text.startswith("M-SEARCH"):
        continue
    st = "upnp:rootdevice"
    for line in text.split("\r\n"):
        if line.lower().startswith("st:"):
            st = line[3:].strip()
    answer = ("HTTP/1.1 200 OK\r\nCACHE-CONTROL: max-age=120\r\nST: %s\r\n"
              "USN: uuid:00000000-0000-0000-0000-000000000001::%s\r\nEXT:\r\nSERVER: test/1.0 UPnP/1.1 test/1.0\r\n"
              "LOCATION: http://%s:%d/desc.xml\r\n\r\n" % (st, st, lan, location_port))
    threading.Timer(delay, answers.sendto, (answer.encode(), peer)).start()
