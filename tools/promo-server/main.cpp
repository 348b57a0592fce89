// A stand-in cross-promotion server for trying the "more games" button by hand: serves one
// campaign, its icon, and counts the impression and click reports. Loopback only.
#include <httplib.h>
#include <stb_image_write.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// Reads the options, draws one icon, then answers campaign, icon and report requests on the
// loopback address. The mode picked at startup decides what goes wrong: error500, no-icon,
// not-json and slow change the campaign reply, icon-fails and bad-image the icon reply. The
// handlers capture main's locals by reference, so main has to stay in the listening call while
// they run. The port must be bound and stored before listening starts, because the campaign reply
// contains it.
const std::set<std::string> kModes = {"ok",         "error500",  "no-icon", "not-json",
                                      "icon-fails", "bad-image", "slow"};

void usage(std::ostream& out) {
  out << "Usage: patrolmech-promo-server [--port N] [--mode MODE] [--icon-size N] [--delay SECONDS]\n"
         "  --port N         port on 127.0.0.1 (default 8080; 0 picks a free one)\n"
         "  --mode MODE      ok | error500 | no-icon | not-json | icon-fails | bad-image | slow\n"
         "                   (default ok; slow answers the campaign request after --delay seconds)\n"
         "  --icon-size N    width and height of the icon in pixels (default 512)\n"
         "  --delay SECONDS  how long slow waits (default 2)\n";
}

// A police-blue badge: a light disc on a dark square, so a wrong crop or size shows at a glance.
std::string makeIcon(int size) {
  std::vector<uint8_t> px(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
  float c = static_cast<float>(size) / 2.0f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Distance from the pixel's centre to the image's centre, as a fraction of half the width,
      // so the badge scales with the size. With size 4, c is 2: pixel (1,1) gives about 0.35 and
      // is disc, pixel (0,0) gives about 1.06 and is background.
      float d = std::hypot(static_cast<float>(x) + 0.5f - c, static_cast<float>(y) + 0.5f - c) / c;
      uint8_t* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
      bool disc = d < 0.8f;
      bool ring = d >= 0.8f && d < 0.9f;
      p[0] = disc ? 230 : ring ? 250 : 20;
      p[1] = disc ? 236 : ring ? 200 : 40;
      p[2] = disc ? 250 : ring ? 40 : 110;
      p[3] = 255;
    }
  }
  std::string png;
  // The encoder takes a plain function pointer, so the lambda captures nothing and gets the string
  // through ctx. The last argument is the row stride in bytes: four per pixel, no padding.
  stbi_write_png_to_func([](void* ctx, void* data,
                            int n) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), n); },
                         &png, size, size, 4, px.data(), size * 4);
  return png;
}

}  // namespace

int main(int argc, char** argv) {
  int port = 8080;
  int iconSize = 512;
  double delay = 2;
  std::string mode = "ok";
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the argument after the current option and moves i onto it, so the loop doesn't read it
    // as an option. For "--port 9000" at i = 1, i becomes 2 and the loop goes on at 3.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::cerr << "patrolmech-promo-server: " << a << " needs a value\n";
        usage(std::cerr);
        std::exit(2);
      }
      return argv[++i];
    };
    // stoi and stod throw on text that is not a number or is out of range; both exceptions derive
    // from std::exception.
    try {
      if (a == "--port") {
        port = std::stoi(value());
      } else if (a == "--mode") {
        mode = value();
      } else if (a == "--icon-size") {
        iconSize = std::stoi(value());
      } else if (a == "--delay") {
        delay = std::stod(value());
      } else if (a == "--help" || a == "-h") {
        usage(std::cout);
        return 0;
      } else {
        std::cerr << "patrolmech-promo-server: unknown option \"" << a << "\"\n";
        usage(std::cerr);
        return 2;
      }
    } catch (const std::exception&) {
      std::cerr << "patrolmech-promo-server: bad value for " << a << "\n";
      return 2;
    }
  }
  // Written as !(delay >= 0) so that NaN, which stod accepts, is refused too. The icon limit keeps
  // the pixel buffer to 4096 * 4096 * 4 bytes, 64 MiB.
  if (!kModes.count(mode) || port < 0 || port > 65535 || iconSize < 1 || iconSize > 4096 || !(delay >= 0)) {
    std::cerr << "patrolmech-promo-server: bad mode, port, icon size or delay\n";
    usage(std::cerr);
    return 2;
  }

  httplib::Server server;
  std::mutex outMutex;
  std::map<std::string, int> hits;  // "42/impression" -> count
  // Handlers run on the server's worker threads, so the lock keeps their lines from mixing.
  auto say = [&](const std::string& line) {
    std::lock_guard lock(outMutex);
    std::cout << line << std::endl;
  };
  const std::string icon = makeIcon(iconSize);
  // Atomic because main writes it while handlers on other threads may read it. It starts as the
  // requested port, which is 0 when a free one is wanted.
  std::atomic<int> boundPort{port};

  server.Get(R"(/veltranaURLManager/public/get-campaign/([^/]+)/([^/]+)/([^/]+))", [&](const httplib::Request&
                                                                                           req,
                                                                                       httplib::Response&
                                                                                           res) {
    say("campaign request: user " + std::string(req.matches[1]) + ", package " + std::string(req.matches[2]) +
        ", platform " + std::string(req.matches[3]));
    // Sleeps after the request is logged, then falls through to the normal campaign reply.
    if (mode == "slow") std::this_thread::sleep_for(std::chrono::duration<double>(delay));
    if (mode == "error500") {
      res.status = 500;
      res.set_content("campaign service failed", "text/plain");
      return;
    }
    if (mode == "not-json") {
      res.set_content("<html><body>Service unavailable</body></html>", "text/html");
      return;
    }
    std::string json;
    // Still an HTTP 200 with valid JSON; the client has to notice status 0 and the absent icon
    // field.
    if (mode == "no-icon") {
      json =
          R"({"campaign_id":42,"url":"https://example.com/game","status":0,"message":"no campaign for this platform"})";
    } else {
      json = R"({"campaign_id":42,"url":"https://example.com/game","icon":"http://127.0.0.1:)" +
             std::to_string(boundPort.load()) + R"(/icon.png","status":1,"message":"ok"})";
    }
    res.set_content(json, "application/json");
  });
  server.Get("/icon.png", [&](const httplib::Request&, httplib::Response& res) {
    say("icon request");
    if (mode == "icon-fails") {
      res.status = 404;
      res.set_content("no such icon", "text/plain");
    } else if (mode == "bad-image") {
      // Sent with status 200 and an image type, so the failure shows only when the client decodes
      // it.
      res.set_content("this is not a picture", "image/png");
    } else {
      res.set_content(icon, "image/png");
    }
  });
  server.Get(R"(/veltranaURLManager/public/campaigns-promo/([^/]+)/(impression|click))",
             [&](const httplib::Request& req, httplib::Response& res) {
               std::string key = std::string(req.matches[1]) + "/" + std::string(req.matches[2]);
               int n = 0;
               {
                 // This scope must end before say(), which locks the same non-recursive mutex and
                 // would otherwise deadlock. A new key starts at 0, so its first report prints 1.
                 std::lock_guard lock(outMutex);
                 n = ++hits[key];
               }
               say(std::string(req.matches[2]) + " for campaign " + std::string(req.matches[1]) + " (" +
                   std::to_string(n) + " so far)");
               res.set_content("ok", "text/plain");
             });

  bool bound =
      port == 0 ? (port = server.bind_to_any_port("127.0.0.1")) > 0 : server.bind_to_port("127.0.0.1", port);
  if (!bound) {
    std::cerr << "patrolmech-promo-server: cannot listen on 127.0.0.1:" << port << "\n";
    return 1;
  }
  boundPort = port;
  say("promo server (" + mode + ") on http://127.0.0.1:" + std::to_string(port));
  // Blocks here while the server runs.
  return server.listen_after_bind() ? 0 : 1;
}
