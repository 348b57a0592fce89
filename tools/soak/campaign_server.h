// The soak's own cross-promotion server on 127.0.0.1: every main-menu visit asks it for a campaign
// and its icon, and it answers each way a real one can (a campaign, a failure, a page that is not
// JSON, an icon that is not a picture) in turn. It runs in a process of its own (fork it before
// any thread starts), so the memory it takes is not counted as the game's.
#pragma once

#include <httplib.h>
#include <stb_image_write.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace soak {

class CampaignServer {
 public:
  CampaignServer() : icon_(makeIcon(128)) {
    server_.Get(R"(/veltranaURLManager/public/get-campaign/.*)",
                [this](const httplib::Request&, httplib::Response& res) {
                  switch (campaigns_++ % 5) {
                    case 3:
                      res.status = 500;
                      return;
                    case 4:
                      res.set_content("<html>unavailable</html>", "text/html");
                      return;
                    default:
                      res.set_content(R"({"campaign_id":42,"url":"https://example.com/game","icon":")" +
                                          base() + (campaigns_ % 5 == 2 ? "/broken.png" : "/icon.png") +
                                          R"(","status":1,"message":"ok"})",
                                      "application/json");
                  }
                });
    server_.Get("/icon.png", [this](const httplib::Request&, httplib::Response& res) {
      ++icons_;
      res.set_content(icon_, "image/png");
    });
    server_.Get("/broken.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("not a picture", "image/png");
    });
    server_.Get(R"(/veltranaURLManager/public/campaigns-promo/.*)",
                [this](const httplib::Request&, httplib::Response& res) {
                  ++reports_;
                  res.set_content("ok", "text/plain");
                });
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("the soak's campaign server could not bind to 127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~CampaignServer() {
    server_.stop();
    thread_.join();
  }
  CampaignServer(const CampaignServer&) = delete;
  CampaignServer& operator=(const CampaignServer&) = delete;

  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  int campaigns() const { return campaigns_; }
  int icons() const { return icons_; }
  int reports() const { return reports_; }  // impressions and clicks

 private:
  static std::string makeIcon(int size) {
    std::vector<uint8_t> px(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 200);
    std::string png;
    stbi_write_png_to_func([](void* ctx, void* data,
                              int n) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), n); },
                           &png, size, size, 4, px.data(), size * 4);
    return png;
  }

  httplib::Server server_;
  std::string icon_;
  std::atomic<int> campaigns_{0}, icons_{0}, reports_{0};
  int port_ = 0;
  std::thread thread_;
};

// The server in a child process: `base()` while it runs; its counts once `stop()` has ended it.
class CampaignServerProcess {
 public:
  CampaignServerProcess() {
    int up[2], down[2];
    if (pipe(up) != 0 || pipe(down) != 0) throw std::runtime_error("no pipes for the campaign server");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("could not start the campaign server");
    if (pid_ == 0) {
      ::close(up[0]);
      ::close(down[1]);
      int counts[4] = {0, 0, 0, 0};
      {
        CampaignServer server;
        counts[0] = std::stoi(server.base().substr(server.base().rfind(':') + 1));
        if (::write(up[1], counts, sizeof counts) != sizeof counts) _exit(1);
        char ignored;
        while (::read(down[0], &ignored, 1) > 0) {
        }  // until the soak closes its end, or ends
        counts[1] = server.campaigns();
        counts[2] = server.icons();
        counts[3] = server.reports();
      }
      _exit(::write(up[1], counts, sizeof counts) == sizeof counts ? 0 : 1);
    }
    ::close(up[1]);
    ::close(down[0]);
    results_ = up[0];
    stop_ = down[1];
    int counts[4] = {};
    if (::read(results_, counts, sizeof counts) != sizeof counts)
      throw std::runtime_error("the campaign server did not start");
    port_ = counts[0];
  }
  ~CampaignServerProcess() { stop(); }
  CampaignServerProcess(const CampaignServerProcess&) = delete;
  CampaignServerProcess& operator=(const CampaignServerProcess&) = delete;

  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  void stop() {
    if (pid_ <= 0) return;
    ::close(stop_);
    int counts[4] = {};
    if (::read(results_, counts, sizeof counts) == sizeof counts) {
      campaigns_ = counts[1];
      icons_ = counts[2];
      reports_ = counts[3];
    }
    ::close(results_);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }
  int campaigns() const { return campaigns_; }
  int icons() const { return icons_; }
  int reports() const { return reports_; }

 private:
  pid_t pid_ = 0;
  int port_ = 0, results_ = -1, stop_ = -1;
  int campaigns_ = 0, icons_ = 0, reports_ = 0;
};

}  // namespace soak
