# Build settings: every value the product is configured with at build time. All of them end up in
# the generated header <tonikey/buildconfig.h>.
set(TONIKEY_PRODUCT_NAME "Tonikey" CACHE STRING "Product name and window title")
set(TONIKEY_BUNDLE_ID "br.com.tonikey.app" CACHE STRING "Reverse-domain application identifier")
set(TONIKEY_SERVICE_URL "https://api.tonikey.com.br" CACHE STRING "Base address of the online service")
set(TONIKEY_UPDATE_ENDPOINT_1 "https://updates.tonikey.com.br/latest.json" CACHE STRING "First update manifest address")
set(TONIKEY_UPDATE_ENDPOINT_2 "https://tonikey.com.br/releases/latest.json" CACHE STRING "Second update manifest address")
# The development key pair's public half; release builds set their own. The secret half never
# enters the repository.
set(TONIKEY_UPDATE_PUBKEY "RWS8AKy5jJB2Zs6e1ijkkA+U/T0Hzyw9UuPb23OZQoouXmyGygCliRWV" CACHE STRING
    "Base64 line of the minisign public key that every update must be signed with")
set(TONIKEY_PRODUCT_PAGE "https://tonikey.com.br" CACHE STRING "Product page")
set(TONIKEY_PRODUCT_SITE_NAME "tonikey.com.br" CACHE STRING "Short name of the product page on its button")
set(TONIKEY_DOWNLOAD_PAGE "https://tonikey.com.br/download" CACHE STRING "Download page of the program")
set(TONIKEY_STUDY_GUIDE_URL "https://tonikey.com.br/guia" CACHE STRING "Study guide for the licence exam")
set(TONIKEY_PIX_KEY "pix@tonikey.com.br" CACHE STRING "Pix key that receives donations")
set(TONIKEY_PIX_MERCHANT_NAME "TONIKEY" CACHE STRING "Merchant name in the Pix code (at most 25 characters)")
set(TONIKEY_PIX_MERCHANT_CITY "SAO PAULO" CACHE STRING "Merchant city in the Pix code (at most 15 characters)")
set(TONIKEY_ADMIN_CALLSIGN "PY2TNK" CACHE STRING "Callsign of the administrator")

set(TONIKEY_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")
configure_file("${CMAKE_SOURCE_DIR}/src/app/buildconfig.h.in"
               "${TONIKEY_GENERATED_DIR}/tonikey/buildconfig.h" @ONLY)
add_library(tonikey_buildconfig INTERFACE)
target_include_directories(tonikey_buildconfig INTERFACE "${TONIKEY_GENERATED_DIR}")
