# Read by ctest before it runs anything: no test reports to the service the build points at. The
# app's clients reach a closed loopback port unless a test starts its own service and names it.
set(ENV{TONIKEY_SERVICE_URL} "http://127.0.0.1:9/api")
